// The engine's alerts: a small floating panel with a title, an explanation and up to two
// buttons, shown on behalf of a macro. Nothing waits for it: the pressed button reaches the
// receiver later, exactly once.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class ZXAlertController;

class ZXAlertResultReceiver {
 public:
  virtual ~ZXAlertResultReceiver() = default;
  // 1 the first button, 2 the second, 0 the window closed without either.
  virtual void AlertResult(SInt32 inResult) { (void)inResult; }
};

class ZXAlert {
 public:
  // Shows the alert at once. A NULL text leaves that part as the form has it; an empty second
  // button text hides the second button. Create it with new: once it has reported its result it
  // deletes itself; a caller that goes first deletes it, which closes the window unreported.
  ZXAlert(ZXAlertResultReceiver* inReceiver, CFStringRef inTitle, CFStringRef inExplanation, CFStringRef inButton1,
          CFStringRef inButton2);
  virtual ~ZXAlert();
  ZXAlert(const ZXAlert&) = delete;
  ZXAlert& operator=(const ZXAlert&) = delete;

  // The window's controller while the alert is open, else NULL.
  ZXAlertController* Controller() const { return mController; }

 private:
  friend class ZXAlertController;
  // Called by the controller: hands the result on and deletes the alert.
  void ReportResult(SInt32 inResult);

  ZXAlertController* mController;
  ZXAlertResultReceiver* mReceiver;
};
