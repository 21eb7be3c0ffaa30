// A macro group owns a set of macros and decides when their triggers are watched: while the
// front application matches its target, and, in the modes other than normal, only once its
// toggle macro has activated it (until the next deactivation, or until toggled off). It also
// answers the list queries of the scripting commands and the web interface, and supplies the
// entries of its palette.
#pragma once

#include <vector>

#include "CFMethods/CFContainer.h"
#include "Macros/MMacroAppTarget.h"
#include "Macros/MMacroSerializedObject.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XSerialMap.h"

class MMacro;
class MacroGroupPaletteController;
class MacroPaletteItem;

// What the group's toggle macro does.
enum : SInt32 {
  kMacroGroupActivateNormal = 0,         // no toggle macro: the macros are always enabled
  kMacroGroupActivateOnce = 1,           // enables the macros until the next deactivation
  kMacroGroupActivateToggle = 2,         // toggles the macros on and off
  kMacroGroupActivatePaletteOnce = 3,    // opens the palette until the next deactivation
  kMacroGroupActivatePaletteToggle = 4,  // opens the palette, or closes it when open
  kMacroGroupActivatePaletteAlways = 5,  // as 4, and the palette opens whenever the group is registered
};

// The kinds of macro list.
enum : UInt32 { kMacroListAll = 0, kMacroListPublicWeb = 1, kMacroListHotKeys = 2 };

class MMacroGroup : public MMacroSerializedObject, public XNotificationCenter {
 public:
  MMacroGroup();
  // Deletes its macros, stops observing and closes its palette.
  ~MMacroGroup() override;

  // The name, else the localised untitled text.
  CFStringRef GetName() const override;
  void SetName(CFStringRef inName) override;
  // The folder, with a hot-key badge for the toggling modes and a palette badge for the palette
  // modes.
  XIcon GetIcon() const override;
  bool IsEnabled() const override { return mIsActive; }
  virtual CFStringRef GetNameNS() const;
  // Dimmed while the group is disabled.
  virtual XIcon GetListIcon() const;
  // Appends a new entry (the caller owns it) for every registered macro but the toggle macro.
  virtual void AddPaletteItems(std::vector<MacroPaletteItem*>& ioItems) const;
  // "MacroDeactivator" ends an activation that waits for it.
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;
  // The group takes the macro over, out of any group it was in.
  virtual void AddMacro(MMacro* inMacro);
  // The group gives the macro up without deleting it.
  virtual void RemoveMacro(MMacro* inMacro);

  const MMacroAppTarget& GetAppTarget() const { return mAppTarget; }
  void SetAppTarget(const MMacroAppTarget& inTarget);
  MMacro* GetMacroBySerial(UInt32 inSerial) const;
  void DeleteAllMacros();

  // The group is for the front application now: its macros' triggers are watched, or only the
  // toggle macro's while the group is not activated.
  void RegisterMacroTriggers();
  void UnregisterMacroTriggers();
  // What the toggle macro's action does, by activation mode.
  void DoMacroGroupToggle();
  void ClearIsActivateEnabled();
  // Called by the palette window as it closes by itself.
  void PaletteWillClose();

  // Lookups ignore case. FindMacroByUID looks at every macro (the last match wins); the others
  // only at registered ones.
  MMacro* FindMacroByUID(CFStringRef inUID) const;
  void FindMacros(CFStringRef inText, UInt32& outCount, MMacro*& outFirst) const;
  // Runs every registered macro whose name or UID is the text; the number run.
  UInt32 ExecuteMacrosByName(CFStringRef inText) const;
  // A new array the caller releases: dictionaries of the registered macros of that kind,
  // sorted by name.
  CFMutableArrayRef CopyMacroList(UInt32 inKind) const;

  // Builds the quick macros of the group's quick-macro actions and, for the modes other than
  // normal, the toggle macro.
  void ResyncGroup();

  SInt32 GetActivate() const { return mActivate; }
  // The group starts in the mode's unregistered state: activated in the normal and the
  // palette-always modes, waiting for its toggle macro in the others.
  void SetActivate(SInt32 inActivate);
  void SetIsActive(bool inIsActive) { mIsActive = inIsActive; }
  bool IsActivateEnabled() const { return mIsActivateEnabled; }
  bool WantsToBeRegistered() const { return mWantsToBeRegistered; }
  UInt16 GetToggleKeyCode() const { return mToggleKeyCode; }
  UInt32 GetToggleModifiers() const { return mToggleModifiers; }
  void SetToggleKeyCodeAndModifiers(UInt16 inKeyCode, UInt32 inModifiers);
  bool GetToggleInPalette() const { return mToggleInPalette; }
  bool GetToggleInStatusMenu() const { return mToggleInStatusMenu; }
  void SetToggleInPalette(bool inValue) { mToggleInPalette = inValue; }
  void SetToggleInStatusMenu(bool inValue) { mToggleInStatusMenu = inValue; }
  UInt32 GetToggleMacroSerial() const { return mToggleMacroSerial; }
  bool HasPalette() const { return mPalette != NULL; }
  MacroGroupPaletteController* GetPalette() const { return mPalette; }

 private:
  void Reset();
  // What unregistering leaves of the activation, by mode.
  void ResetIsActivateEnabled();
  void LogFlags(const char* inFormat) const;
  void Activate();
  void Deactivate();
  void TakeDeactivatorUse();
  void GiveUpDeactivatorUse();
  void OpenPalette();
  void ClosePalette();
  std::vector<MMacro*> Macros() const;
  std::vector<MMacro*> RegisteredMacros() const;

  CFCS mName;
  MMacroAppTarget mAppTarget;
  bool mIsActive;
  bool mIsActivateEnabled;
  bool mWantsToBeRegistered;
  SInt32 mActivate;
  UInt16 mToggleKeyCode;
  UInt32 mToggleModifiers;
  bool mToggleInPalette;
  bool mToggleInStatusMenu;
  XSerialMap<UInt32, MMacro*> mMacros;
  UInt32 mToggleMacroSerial;
  MacroGroupPaletteController* mPalette;
  bool mDeactivatorInUse;
};
