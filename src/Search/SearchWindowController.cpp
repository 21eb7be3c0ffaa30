#include "Search/SearchWindowController.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/RunLoop.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Utility/ZXOpen.h"
#include "Views/HUDContent.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBackground.h"
#include "Views/HUDPanelBase.h"
#include "XCAF/XRunningApplicationsList.h"
#include "XCAF/ZXPreferences.h"

namespace {

constexpr int kPanelWidth = 420;
constexpr int kPanelHeight = 110;

QString Localized(CFStringRef inKey) { return QStringFromCFString(CFCS(CopyLocalizedString(inKey)).Get()); }

// The field hands Return and Escape to the controller.
class SearchField : public QLineEdit {
 public:
  SearchField(QWidget* inParent, SearchWindowController& inController) : QLineEdit(inParent), mController(inController) {}

 protected:
  void keyPressEvent(QKeyEvent* inEvent) override {
    if (inEvent->key() == Qt::Key_Return || inEvent->key() == Qt::Key_Enter) {
      mController.doSearch();
      return;
    }
    if (inEvent->key() == Qt::Key_Escape) {
      mController.cancel();
      return;
    }
    QLineEdit::keyPressEvent(inEvent);
  }

 private:
  SearchWindowController& mController;
};

}  // namespace

SearchWindowController::SearchWindowController() : mDrawing(std::make_unique<HUDDrawing>()) {
  mPanel = std::make_unique<HUDPanel>(this);
  const HUDPanelBackground background = FillHUDPanelWithBackground(*mPanel, this, QMargins(24, 36, 24, 28));
  mBackground = background.view;
  QVBoxLayout* inner = background.inner;
  mField = new SearchField(mBackground, *this);
  inner->addWidget(mField);
  mPanel->resize(kPanelWidth, kPanelHeight);
}

std::unique_ptr<SearchWindowController> SearchWindowController::Create() {
  std::unique_ptr<SearchWindowController> controller(new SearchWindowController);
  controller->Show();
  return controller;
}

SearchWindowController::~SearchWindowController() {
  if (mBackground) mBackground->setController(nullptr);
  mPanel->SetController(nullptr);
  if (!mClosed) mPanel->CloseWindowNow();
  XRunningApplicationsList::ActivateFrontProcess();
}

HUDPanelBase* SearchWindowController::panel() { return mPanel.get(); }

void SearchWindowController::Show() {
  CFCS titleFormat(CopyLocalizedString(CFSTR("SearchWindowTitle")));
  CFCS title(CreateStringWithFormat(titleFormat.Get(), CFSTR("Quorvane")));
  mPanel->setWindowTitle(QStringFromCFString(title.Get()));
  PrefColor color;
  ZXPreferences::GetColor(kPref_SearchActionColor, &color, kDefault_SearchActionColor);
  QColor background;
  background.setRgbF(color.red / 255.0, color.green / 255.0, color.blue / 255.0, 0.7);
  mDrawing = std::make_unique<HUDDrawing>(background);
  mTimeOutTime = qvcf::RunLoopMonotonicNow() + kIdleTimeout;
  mLastText = mField->text();
  mBackground->setFooter(Localized(CFSTR("SearchWindowFooter")));
  mPanel->SetCloseOnResignKey(true);
  mClosed = false;
  // Centred on the primary screen.
  if (QScreen* screen = mPanel->screen()) mPanel->move(screen->geometry().center() - mPanel->rect().center());
  mPanel->MakeKeyAndOrderFront();
  mField->setFocus();
}

bool SearchWindowController::IsComplete() {
  if (mClosed) return true;
  const double now = qvcf::RunLoopMonotonicNow();
  if (mField->text() != mLastText) {
    mTimeOutTime = now + kIdleTimeout;
    mLastText = mField->text();
  }
  if (now > mTimeOutTime) {
    mPanel->CloseWindow();
    return true;
  }
  return false;
}

QUrl SearchWindowController::SearchURL(const QString& inText) {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QStringLiteral("www.google.com"));
  url.setPath(QStringLiteral("/search"));
  // Encoded as one query value, so that "&", "+", "=" and "#" stay part of the text.
  QString value = QString::fromLatin1(QUrl::toPercentEncoding(inText));
  url.setQuery(QStringLiteral("q=") + value, QUrl::StrictMode);
  return url;
}

void SearchWindowController::doSearch() {
  const QUrl url = SearchURL(mField->text());
  CFCS text(CFStringCreateWithQString(url.toString(QUrl::FullyEncoded)));
  ZXOpenURL(text.Get());
  mPanel->CloseWindowNow();
}

void SearchWindowController::cancel() { mPanel->CloseWindowNow(); }

void SearchWindowController::Kill() {
  if (!mClosed) mPanel->CloseWindowNow();
}

void SearchWindowController::windowWillClose() { mClosed = true; }

void RegisterSearchPanel() {
  SetSearchPanelOpener([]() -> std::unique_ptr<HSearchPanel> { return SearchWindowController::Create(); });
}
