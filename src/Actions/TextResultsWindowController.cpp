#include "Actions/TextResultsWindowController.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <set>

#include "XCAF/XRunningApplicationsList.h"

namespace {

std::set<QWidget*>& OpenResultsWindows() {
  static std::set<QWidget*> sWindows;
  return sWindows;
}
std::set<QWidget*>& OpenBrieflyPanels() {
  static std::set<QWidget*> sPanels;
  return sPanels;
}

constexpr double kFadeStep = 0.03;

}  // namespace

TextResultsWindowController* TextResultsWindowController::CreateWithTitle(const QString& inTitle,
                                                                          const QString& inDescription,
                                                                          const QString& inText) {
  auto* controller = new TextResultsWindowController(inTitle, inDescription, inText);
  controller->show();
  controller->raise();
  controller->activateWindow();
  return controller;
}

TextResultsWindowController::TextResultsWindowController(const QString& inTitle, const QString& inDescription,
                                                         const QString& inText)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TextResultsWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(inTitle);
  auto* layout = new QVBoxLayout(this);
  mDescriptionField = new QLabel(inDescription, this);
  mDescriptionField->setObjectName("descriptionField");
  mDescriptionField->setWordWrap(true);
  mTextView = new QPlainTextEdit(this);
  mTextView->setObjectName("textView");
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(12);
  mTextView->setFont(font);
  mTextView->setPlainText(inText);
  mTextView->setReadOnly(true);
  auto* close = new QPushButton(QObject::tr("Close"), this);
  close->setDefault(true);
  QObject::connect(close, &QPushButton::clicked, this, &QWidget::close);
  layout->addWidget(mDescriptionField);
  layout->addWidget(mTextView, 1);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(560, 360);
  OpenResultsWindows().insert(this);
}

TextResultsWindowController::~TextResultsWindowController() {
  OpenResultsWindows().erase(this);
  // The application the results came over gets the keyboard back.
  XRunningApplicationsList::ActivateFrontProcess();
}

QString TextResultsWindowController::Description() const { return mDescriptionField->text(); }
QString TextResultsWindowController::Text() const { return mTextView->toPlainText(); }
QString TextResultsWindowController::FontFamily() const { return mTextView->font().family(); }

TextResultsBrieflyWindowController* TextResultsBrieflyWindowController::CreateWithTitle(const QString& inTitle,
                                                                                        const QString& inText) {
  auto* controller = new TextResultsBrieflyWindowController(inTitle, inText);
  controller->show();
  return controller;
}

TextResultsBrieflyWindowController::TextResultsBrieflyWindowController(const QString& inTitle, const QString& inText)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      mCloseTimer([this] { FadeStep(); }) {
  setObjectName("TextResultsBriefly");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(inTitle);
  auto* layout = new QVBoxLayout(this);
  QString text = inText;
  text.remove(QRegularExpression("[\\r\\n]+\\z"));
  mTextField = new QLabel(text, this);
  mTextField->setObjectName("textField");
  mTextField->setWordWrap(true);
  mTextField->setStyleSheet("color: white;");
  setStyleSheet("TextResultsBrieflyWindowController, QWidget#TextResultsBriefly { background: rgba(0, 0, 0, 200); }");
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(30, 30, 30));
  setPalette(colours);
  layout->addWidget(mTextField);
  // The panel grows with the text's height, at a fixed width.
  setFixedWidth(360);
  adjustSize();
  OpenBrieflyPanels().insert(this);
  QObject::connect(this, &QObject::destroyed, [this] { OpenBrieflyPanels().erase(this); });
  mCloseTimer.Schedule(kShownSeconds, 0);
}

QString TextResultsBrieflyWindowController::Text() const { return mTextField->text(); }

void TextResultsBrieflyWindowController::FadeStep() {
  const double now = qvcf::RunLoopMonotonicNow();
  if (mFadeStart == 0) {
    mFadeStart = now;
    mCloseTimer.Cancel();
    mCloseTimer.Schedule(kFadeStep, kFadeStep);
  }
  const double left = 1.0 - (now - mFadeStart) / kFadeOutSeconds;
  if (left <= 0) {
    mCloseTimer.Cancel();
    close();
    return;
  }
  setWindowOpacity(left);
}

namespace ScriptResults {
int CountOpenResultsWindows() { return static_cast<int>(OpenResultsWindows().size()); }
int CountOpenBrieflyPanels() { return static_cast<int>(OpenBrieflyPanels().size()); }
void CloseAllForTesting() {
  for (QWidget* window : std::set<QWidget*>(OpenResultsWindows())) delete window;
  for (QWidget* panel : std::set<QWidget*>(OpenBrieflyPanels())) delete panel;
}
}  // namespace ScriptResults
