// The two result windows: the results window, a floating panel with the description and the
// text in the user's fixed-pitch font, and the briefly panel, a small HUD-like panel with the
// text that fades out after a few seconds. Each frees itself when it closes.
#pragma once

#include <QString>
#include <QWidget>

#include "CoreFoundation/RunLoop.h"

class QLabel;
class QPlainTextEdit;

class TextResultsWindowController : public QWidget {
 public:
  // Opens the window in front; it frees itself when closed.
  static TextResultsWindowController* CreateWithTitle(const QString& inTitle, const QString& inDescription,
                                                      const QString& inText);
  ~TextResultsWindowController() override;

  QString Description() const;
  QString Text() const;
  QString FontFamily() const;

 private:
  TextResultsWindowController(const QString& inTitle, const QString& inDescription, const QString& inText);

  QLabel* mDescriptionField;
  QPlainTextEdit* mTextView;
};

class TextResultsBrieflyWindowController : public QWidget {
 public:
  static constexpr double kShownSeconds = 5.0;
  static constexpr double kFadeOutSeconds = 0.6;

  // Shows the text without its trailing line breaks, then fades out and frees itself.
  static TextResultsBrieflyWindowController* CreateWithTitle(const QString& inTitle, const QString& inText);

  QString Text() const;

 private:
  TextResultsBrieflyWindowController(const QString& inTitle, const QString& inText);
  void FadeStep();

  QLabel* mTextField;
  qvcf::RunLoopTimer mCloseTimer;
  double mFadeStart = 0;
};
