// The comment, which does nothing when run, and the notification, which shows its title and
// text as a desktop notification.
#pragma once

#include "Actions/HTitledTextAction.h"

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
