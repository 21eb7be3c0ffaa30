// A macro: the triggers that start it and the actions it performs, with a name, an identity
// and the flags that say whether it is enabled and whether its triggers are watched.
#pragma once

#include "Actions/HActionList.h"
#include "CFMethods/CFContainer.h"
#include "Macros/MMacroSerializedObject.h"
#include "Triggers/TTriggerList.h"

class HBaseAction;
class MMacroGroup;
class TBaseTrigger;
class THotKeyTrigger;

// Localisation keys of what started a macro run that no trigger started.
inline const CFStringRef kTriggerByMacroGroupPalette = CFSTR("TriggerByMacroGroupPalette");
inline const CFStringRef kTriggerByNameFormat = CFSTR("TriggerByNameFormat");
inline const CFStringRef kTriggerByDoScript = CFSTR("TriggerByDoScript");
inline const CFStringRef kTriggerByDuplicateMacroPalette = CFSTR("TriggerByDuplicateMacroPalette");
inline const CFStringRef kTriggerByExecuteMacro = CFSTR("TriggerByExecuteMacro");

class MMacro : public MMacroSerializedObject {
 public:
  MMacro();
  ~MMacro() override;

  // The name when it has one of its own, else its first action's title, else the untitled text.
  CFStringRef GetName() const override;
  // A name equal to the one it would derive anyway, or to the untitled text, or empty, leaves
  // the macro without a name of its own, so that it keeps following its first action.
  void SetName(CFStringRef inName) override;
  // The display icon of its only action; the multi-action icon for none or several.
  XIcon GetIcon() const override;
  // Dimmed while the macro is disabled.
  virtual XIcon GetListIcon() const;
  bool IsEnabled() const override { return mEnabled; }
  virtual bool HasName() const;
  virtual CFStringRef GetNameNS() const;
  virtual void Disable() { mEnabled = false; }
  // The identifier the editor shows for this macro when it is not the macro itself; NULL
  // when unset. A copy the caller releases.
  virtual CFStringRef GetEditUID() const;
  virtual CFStringRef GetEditUIDNS() const;
  virtual void SetEditUID(CFStringRef inUID);

  MMacroGroup* GetGroup() const { return mGroup; }
  // Takes the macro out of its previous group first.
  void SetGroup(MMacroGroup* inGroup);
  bool IsRegistered() const { return mRegistered; }

  TTriggerList& GetTriggers() { return mTriggers; }
  // The macro takes the trigger over and files it with its kind's manager (unregistered).
  void AddTrigger(TBaseTrigger* inTrigger);
  THotKeyTrigger* GetHotKeyTrigger() const;
  // Registering does nothing for a disabled macro; unregistering always unregisters all.
  void RegisterTriggers();
  void UnregisterTriggers();

  CFIndex GetActionCount() const { return mActions.GetCount(); }
  HBaseAction* GetAction(CFIndex inIndex) const { return mActions.Get(inIndex); }
  const HActionList& GetActionList() const { return mActions; }
  void AddAction(HBaseAction* inAction);
  // Replaces the actions with clones of the list's.
  void SetActionList(const HActionList& inActions);

  // Asks the editor to come forward and show this macro (or the object its edit UID names).
  // Returns at once; an editor that does not answer is logged.
  void EditMacro();

  // Starts a run with the trigger that fired, or else with the text of what started it
  // (a trigger-by key); a tracking identifier (NULL for none) lets the caller ask later
  // whether the run is still going. Returns at once: the actions run on later ticks.
  void Execute(TBaseTrigger* inTrigger, CFStringRef inTriggerBy, CFTypeRef inTrackingID);
  void ExecuteTriggeredBy(CFStringRef inTriggerBy, CFTypeRef inTrackingID);

  // Makes Execute what a trigger's firing does; whoever starts the engine calls it once.
  static void RegisterAsTriggerExecutor();

 private:
  MMacroGroup* mGroup;
  CFCS mName;
  TTriggerList mTriggers;
  HActionList mActions;
  CFCS mEditUID;
  mutable XIcon mIcon;  // built on first use, cleared when the actions change
  bool mEnabled;
  bool mRegistered;
};
