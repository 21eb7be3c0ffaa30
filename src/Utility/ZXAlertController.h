// The window of one engine alert, the form "EngineAlert": the title, the explanation, whose
// height the window follows, and two buttons. It floats above other windows without blocking
// anything and frees itself when it closes.
#pragma once

#include <QObject>
#include <QPointer>

#include "CoreFoundation/CFBase.h"

class QLabel;
class QPushButton;
class QWidget;
class ZXAlert;

class ZXAlertController : public QObject {
 public:
  ZXAlertController();
  ~ZXAlertController() override;

  void setParentAlert(ZXAlert* inAlert) { mParentAlert = inAlert; }
  // NULL leaves the text as it is; texts are trimmed of white space at both ends.
  void setTitleText(CFStringRef inText);
  // Then fits the window's height to the explanation, whether it changed or not.
  void setExplanationText(CFStringRef inText);
  void setButton1Text(CFStringRef inText);
  // An empty text hides the second button.
  void setButton2Text(CFStringRef inText);
  void showWindow();
  void button1pressed();
  void button2pressed();
  void sendClose();

  QWidget* window() const;
  QLabel* titleView() const { return mTitleView; }
  QLabel* explanationView() const { return mExplanationView; }
  QPushButton* button1() const { return mButton1; }
  QPushButton* button2() const { return mButton2; }

  // The window is closing, by a button or otherwise.
  void windowWillClose();

 private:
  void sendResult(SInt32 inResult);
  void FitWindowToExplanation();

  QPointer<QWidget> mWindow;
  QLabel* mTitleView = nullptr;
  QLabel* mExplanationView = nullptr;
  QPushButton* mButton1 = nullptr;
  QPushButton* mButton2 = nullptr;
  ZXAlert* mParentAlert = nullptr;
  bool mClosed = false;
};
