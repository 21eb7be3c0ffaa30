// The action behind the window switcher: the look and behaviour of its HUD over the front
// application's windows, and an identifier that every copy of the action shares.
#pragma once

#include <QColor>

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

class AWindowSwitcher : public HBaseAction {
 public:
  AWindowSwitcher();
  // Shares the identifier; copies everything else.
  AWindowSwitcher(const AWindowSwitcher& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Never fails on bad values: each falls back to its default.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  ~AWindowSwitcher() override;
  HBaseAction* Clone() const override;
  HBaseAction* CreateNew() const override;
  SInt32 GetActionType() const override { return hkaWindowSwitcher; }
  // Shows the HUD with the hot key's modifiers as its tripped modifiers; the key code is unused.
  float Execute(UInt32* ioKeyCode, UInt32* ioModifiers) override;
  // Shows the HUD with no tripped modifiers: it stays open until the user ends it.
  float DoAction() override;
  bool StartsRunAtOnce() const override { return true; }

  CFUUIDRef GetUniqueID() const { return mUniqueID.Get(); }
  const QColor& GetColor() const { return mColor; }
  bool GetSwitcherUnderMouse() const { return mSwitcherUnderMouse; }
  bool GetMouseRollover() const { return mMouseRollover; }
  bool GetSortAlphabetically() const { return mSortAlphabetically; }

  // Kept as plain RGB components with alpha.
  void SetColor(const QColor& inColor) { mColor = inColor.toRgb(); }

 private:
  float Show(UInt32* ioModifiers);

  CFContainer<CFUUIDRef> mUniqueID;
  QColor mColor;
  bool mSwitcherUnderMouse;
  bool mMouseRollover;
  bool mSortAlphabetically;
};
