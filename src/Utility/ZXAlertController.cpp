#include "Utility/ZXAlertController.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "CFMethods/CFStringMethods.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "Utility/ZXAlert.h"

namespace {

// The form "EngineAlert", laid out from its edges: the explanation takes whatever height the
// title and the button row leave, so the window's height follows the text.
constexpr int kWidth = 420;
constexpr int kInitialHeight = 140;
constexpr int kMargin = 20;
constexpr int kTitleTop = 16;
constexpr int kTitleHeight = 22;
constexpr int kExplanationTop = 46;
constexpr int kButtonHeight = 28;
constexpr int kButtonWidth = 110;
constexpr int kButtonBottom = 16;
constexpr int kButtonGap = 12;
constexpr int kExplanationBottom = kButtonBottom + kButtonHeight + 14;
const char* const kWindowTitleFormat = "%1 Alert";

class EngineAlertWindow : public QWidget {
 public:
  explicit EngineAlertWindow(ZXAlertController* inController)
      : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
        mController(inController) {
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void Forget() { mController = nullptr; }

 protected:
  void closeEvent(QCloseEvent* inEvent) override {
    QWidget::closeEvent(inEvent);
    if (ZXAlertController* controller = mController) {
      mController = nullptr;
      qvcf::SafeCall("ZXAlertController windowWillClose", [&] { controller->windowWillClose(); });
    }
  }
  void resizeEvent(QResizeEvent* inEvent) override {
    QWidget::resizeEvent(inEvent);
    LayOut();
  }

 public:
  void LayOut() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
      const QString name = child->objectName();
      if (name == QLatin1String("title")) {
        child->setGeometry(kMargin, kTitleTop, width() - 2 * kMargin, kTitleHeight);
      } else if (name == QLatin1String("explanation")) {
        child->setGeometry(kMargin, kExplanationTop, width() - 2 * kMargin,
                           height() - kExplanationTop - kExplanationBottom);
      } else if (name == QLatin1String("button1")) {
        child->setGeometry(width() - kMargin - kButtonWidth, height() - kButtonBottom - kButtonHeight, kButtonWidth,
                           kButtonHeight);
      } else if (name == QLatin1String("button2")) {
        child->setGeometry(width() - kMargin - 2 * kButtonWidth - kButtonGap, height() - kButtonBottom - kButtonHeight,
                           kButtonWidth, kButtonHeight);
      }
    }
  }

 private:
  ZXAlertController* mController;
};

QString Trimmed(CFStringRef inText) { return QStringFromCFString(inText).trimmed(); }

}  // namespace

ZXAlertController::ZXAlertController() {
  auto* window = new EngineAlertWindow(this);
  mWindow = window;
  window->setWindowTitle(QString::fromLatin1(kWindowTitleFormat).arg(QStringLiteral("Quorvane")));
  mTitleView = new QLabel(window);
  mTitleView->setObjectName(QStringLiteral("title"));
  QFont bold = mTitleView->font();
  bold.setBold(true);
  mTitleView->setFont(bold);
  mExplanationView = new QLabel(window);
  mExplanationView->setObjectName(QStringLiteral("explanation"));
  mExplanationView->setWordWrap(true);
  mExplanationView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mExplanationView->setTextFormat(Qt::PlainText);
  mTitleView->setTextFormat(Qt::PlainText);
  mButton1 = new QPushButton(window);
  mButton1->setObjectName(QStringLiteral("button1"));
  mButton1->setDefault(true);
  mButton2 = new QPushButton(window);
  mButton2->setObjectName(QStringLiteral("button2"));
  QObject::connect(mButton1, &QPushButton::clicked, this,
                   [this] { qvcf::SafeCall("ZXAlertController button1pressed", [this] { button1pressed(); }); });
  QObject::connect(mButton2, &QPushButton::clicked, this,
                   [this] { qvcf::SafeCall("ZXAlertController button2pressed", [this] { button2pressed(); }); });
  window->resize(kWidth, kInitialHeight);
  window->LayOut();
}

ZXAlertController::~ZXAlertController() {
  if (mWindow) {
    static_cast<EngineAlertWindow*>(mWindow.data())->Forget();
    delete mWindow.data();
  }
}

QWidget* ZXAlertController::window() const { return mWindow.data(); }

void ZXAlertController::setTitleText(CFStringRef inText) {
  if (inText) mTitleView->setText(Trimmed(inText));
}

void ZXAlertController::setExplanationText(CFStringRef inText) {
  if (inText) mExplanationView->setText(Trimmed(inText));
  FitWindowToExplanation();
}

void ZXAlertController::setButton1Text(CFStringRef inText) {
  if (inText) mButton1->setText(Trimmed(inText));
}

void ZXAlertController::setButton2Text(CFStringRef inText) {
  if (!inText) return;
  if (CFStringGetLength(inText) == 0)
    mButton2->hide();
  else
    mButton2->setText(Trimmed(inText));
}

void ZXAlertController::FitWindowToExplanation() {
  const int needed = mExplanationView->heightForWidth(mExplanationView->width());
  const int change = needed - mExplanationView->height();
  if (!mWindow) return;
  mWindow->resize(mWindow->width(), mWindow->height() + change);
  static_cast<EngineAlertWindow*>(mWindow.data())->LayOut();
}

void ZXAlertController::showWindow() {
  if (!mWindow) return;
  mWindow->show();
  mWindow->raise();
  mWindow->activateWindow();
}

void ZXAlertController::button1pressed() {
  sendResult(1);
  sendClose();
}

void ZXAlertController::button2pressed() {
  sendResult(2);
  sendClose();
}

void ZXAlertController::sendClose() {
  if (mWindow && !mClosed) mWindow->close();
}

void ZXAlertController::windowWillClose() {
  mClosed = true;
  sendResult(0);
  deleteLater();
}

void ZXAlertController::sendResult(SInt32 inResult) {
  if (ZXAlert* alert = mParentAlert) {
    mParentAlert = nullptr;
    alert->ReportResult(inResult);
  }
}
