// Quit, hide or show one named application. Each acts only when the application's file is
// found and it runs; each reports its seconds either way.
#pragma once

#include "Actions/HApplicationActionBase.h"

class AQuitSpecificApp : public HApplicationActionBase {
 public:
  HBaseAction* Clone() const override { return new AQuitSpecificApp(*this); }
  HBaseAction* CreateNew() const override { return new AQuitSpecificApp; }
  SInt32 GetActionType() const override { return hkaQuitSpecificApp; }
  // The application's icon with the quit badge over it.
  XIcon GetDisplayIcon() const override;
  // Asks the first process of the application, background-only ones included, to quit.
  float DoAction() override;

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("zxQuitSpecificAppTitleFormat"); }
};

class AHideSpecificApp : public HApplicationActionBase {
 public:
  HBaseAction* Clone() const override { return new AHideSpecificApp(*this); }
  HBaseAction* CreateNew() const override { return new AHideSpecificApp; }
  SInt32 GetActionType() const override { return hkaHideSpecificApp; }
  float DoAction() override;

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("zxHideSpecificAppTitleFormat"); }
};

class AShowSpecificApp : public HApplicationActionBase {
 public:
  HBaseAction* Clone() const override { return new AShowSpecificApp(*this); }
  HBaseAction* CreateNew() const override { return new AShowSpecificApp; }
  SInt32 GetActionType() const override { return hkaShowSpecificApp; }
  // Shows it when it is hidden.
  float DoAction() override;

 protected:
  CFStringRef TitleFormatKey() const override { return CFSTR("zxShowSpecificAppTitleFormat"); }
};
