// The common part of the actions that name one application: the identifier behind the
// application mixin, its dictionary key "Application", and the title and icon made from it.
#pragma once

#include "Actions/HActionMixins.h"
#include "Actions/HBaseAction.h"
#include "XCAF/XApplicationIdentifier.h"

class HApplicationActionBase : public HBaseAction, public HActionWithApplicationBase {
 public:
  HApplicationActionBase() = default;
  // The application is copied only when the source's is initialised.
  HApplicationActionBase(const HApplicationActionBase& inOther);

  XApplicationIdentifier& GetApplication() override { return mApplication; }
  void SetApplication(const XApplicationIdentifier& inApplication) override { mApplication = inApplication; }

  // "Application" is required: without it reading throws XException "app" (-123); a value that
  // is no application dictionary throws the identifier's own error.
  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  // The localised format of TitleFormatKey with the application's name ("" when unset).
  CFStringRef GetTitle() const override;
  // The application's icon when it is initialised, else the type icon.
  XIcon GetDisplayIcon() const override;

 protected:
  virtual CFStringRef TitleFormatKey() const = 0;
  // The application's file; false (and nothing to act on) when it is not found.
  bool FindApplicationFile(FSRef* outFile) const;

  mutable XApplicationIdentifier mApplication;  // finding its file refreshes its cache
};
