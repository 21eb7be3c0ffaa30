// The quick-macro action: each run starts recording a quick macro under its UID, or stops and
// stores the recording when one is going. The hot key, the repeat flag and the palette and
// status-menu flags say how the recorded macro is offered; the macro domain builds that macro.
#pragma once

#include <functional>

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class AQuickMacro : public HBaseAction {
 public:
  // A new UID, F1 with option, repeating, in neither the palette nor the status menu.
  AQuickMacro();
  AQuickMacro(const AQuickMacro& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // XException (code -123) for a key code or modifiers that are missing or out of range.
  void LoadFromDictionary(CFDictionaryRef dictionary) override;
  HBaseAction* Clone() const override { return new AQuickMacro(*this); }
  HBaseAction* CreateNew() const override { return new AQuickMacro; }
  SInt32 GetActionType() const override { return hkaQuickMacro; }
  // Names the hot key of the recorded macro.
  CFStringRef GetTitle() const override;
  float DoAction() override;

  // A copy the caller releases.
  CFStringRef CopyQuickMacroUID() const { return mQuickMacroUID.CopyRef(); }
  UInt16 GetKeyCode() const { return mKeyCode; }
  UInt32 GetModifiers() const { return mModifiers; }
  bool GetEnableRepeat() const { return mEnableRepeat; }
  bool GetAddToMacroPalette() const { return mAddToMacroPalette; }
  bool GetAddToStatusMenu() const { return mAddToStatusMenu; }

  // Recording lives above this module and makes its toggle known here; until it does, the
  // action records nothing.
  typedef std::function<void(CFStringRef inQuickMacroUID)> RecordingToggle;
  static void SetRecordingToggle(RecordingToggle inToggle);

 private:
  CFCS mQuickMacroUID;
  UInt16 mKeyCode;
  UInt32 mModifiers;
  bool mEnableRepeat;
  bool mAddToMacroPalette;
  bool mAddToStatusMenu;
};
