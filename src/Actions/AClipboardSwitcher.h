// The actions that open the named-clipboard switcher window for cutting, copying or pasting,
// and the clipboard history switcher, which does nothing: the history has only the current
// clipboard. The window lives in a module above the actions and registers its show operation
// here at start-up.
#pragma once

#include <functional>

#include "Actions/HBaseAction.h"

// Opens the window for the kind (0 cut, 1 copy, 2 paste), switches an open one to it, or closes
// it when it is open for that kind.
using ClipboardSwitcherPresenter = std::function<void(UInt32 inKind)>;
// An empty function takes the registration back.
void SetClipboardSwitcherPresenter(ClipboardSwitcherPresenter inShow);
// Without a registered window nothing opens; the first call since the last registration logs it.
void ShowClipboardSwitcher(UInt32 inKind);

class AClipboardSwitcher : public HBaseAction {
 public:
  enum Kind : UInt32 { kCut = 0, kCopy = 1, kPaste = 2 };

  explicit AClipboardSwitcher(UInt32 inKind) : mKind(inKind) {}
  AClipboardSwitcher(const AClipboardSwitcher& inOther) : HBaseAction(inOther), mKind(inOther.mKind) {}

  // The kind travels in the action type: no keys of its own.
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new AClipboardSwitcher(*this); }
  // A paste switcher, whatever this one's kind.
  HBaseAction* CreateNew() const override { return new AClipboardSwitcher(kPaste); }
  SInt32 GetActionType() const override;
  CFStringRef GetTitle() const override { return GetTypeTitle(); }
  CFStringRef GetTypeTitle() const override;
  float DoAction() override;

  UInt32 GetKind() const { return mKind; }
  // The kind of the three action types; kPaste for any other.
  static UInt32 KindOfActionType(SInt32 inType);

 private:
  UInt32 mKind;
};

class AClipboardHistorySwitcher : public HBaseAction {
 public:
  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new AClipboardHistorySwitcher(*this); }
  HBaseAction* CreateNew() const override { return new AClipboardHistorySwitcher; }
  SInt32 GetActionType() const override { return hkaClipboardHistorySwitcher; }
  CFStringRef GetTitle() const override { return GetTypeTitle(); }
  float DoAction() override { return 0.0f; }
};
