// The actions that show a title and a text: the comment, which does nothing when run, the
// notification, shown as a desktop notification, and the alert.
#pragma once

#include "Actions/HTitledTextAction.h"
#include "Utility/ZXAlert.h"

class AComment : public HTitledTextAction {
 public:
  AComment() : HTitledTextAction(CFSTR("kCommentDefaultTitle"), CFSTR("kCommentDefaultText")) {}
  HBaseAction* Clone() const override { return new AComment(*this); }
  HBaseAction* CreateNew() const override { return new AComment; }
  SInt32 GetActionType() const override { return hkaComment; }
  float DoAction() override { return 0.0f; }

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("hkCommentTitle"); }
};

class AGrowl : public HTitledTextAction {
 public:
  AGrowl() : HTitledTextAction(CFSTR("kGrowlDefaultTitle"), CFSTR("kGrowlDefaultText")) {}
  HBaseAction* Clone() const override { return new AGrowl(*this); }
  HBaseAction* CreateNew() const override { return new AGrowl; }
  SInt32 GetActionType() const override { return hkaGrowl; }
  // Posted as a "Growl Action" notification whether or not a notification server runs.
  float DoAction() override;

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("hkGrowlTitle"); }
};

class ZXAlert;

// An alert with Continue and Stop buttons that holds the macro until it is answered, for at
// most two minutes; only Stop ends the rest of the macro.
class AAlert : public HTitledTextAction, public ZXAlertResultReceiver {
 public:
  static constexpr double kAnswerTimeout = 120.0;

  AAlert() : HTitledTextAction(CFSTR("kAlertDefaultTitle"), CFSTR("kAlertDefaultText")) {}
  // A copy starts with no open alert.
  AAlert(const AAlert& inOther) : HTitledTextAction(inOther), ZXAlertResultReceiver() {}
  // Closes an alert still open, without a result.
  ~AAlert() override;

  HBaseAction* Clone() const override { return new AAlert(*this); }
  HBaseAction* CreateNew() const override { return new AAlert; }
  SInt32 GetActionType() const override { return hkaAlert; }
  float DoAction() override;
  // Once the alert is answered or closed; after two minutes it is closed unanswered.
  bool IsActionCompleted() override;
  bool ShouldStopMacro() override { return mStop; }
  double TimeoutSeconds() const override { return 180.0; }
  void AlertResult(SInt32 inResult) override;

  ZXAlert* OpenAlert() const { return mAlert; }

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("hkAlertTitle"); }

 private:
  ZXAlert* mAlert = nullptr;
  double mStartTime = 0;
  bool mStop = false;
};
