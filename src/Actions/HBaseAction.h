// One step of a macro. Every action type derives from HBaseAction; the same classes serve the
// engine, which runs them, and the editor, which shows and stores them, through one
// dictionary form: the envelope written here and the type's own keys.
#pragma once

#include "Actions/HActionTypes.h"
#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"
#include "XCAF/XIcon.h"

class HBaseAction {
 public:
  HBaseAction();
  HBaseAction(const HBaseAction& inOther);
  HBaseAction& operator=(const HBaseAction&) = delete;

  // The type's own keys; the envelope is CreateDictionary's.
  virtual void SaveToDictionary(CFMutableDictionaryRef outDictionary) const = 0;
  // Throws XException on invalid data.
  virtual void LoadFromDictionary(CFDictionaryRef inDictionary) = 0;
  // The icon of the action's type.
  virtual XIcon GetIcon() const;
  virtual ~HBaseAction();
  // An inactive action stays in its list and is stored, but is skipped when the list runs.
  virtual bool IsActive() const { return mIsActive; }
  // Whether the editor shows it expanded; the engine only stores it.
  virtual bool IsDisclosed() const { return mIsDisclosed; }
  // New actions the caller owns: a copy, and a default action of the same class.
  virtual HBaseAction* Clone() const = 0;
  virtual HBaseAction* CreateNew() const = 0;
  virtual bool IsSameType(const HBaseAction* inOther) const;
  // The recorder offers each new action to the last one; a result replaces both.
  virtual HBaseAction* MergeWith(const HBaseAction* inNext) const;
  // Texts are new strings the caller releases unless the name ends in NS (autoreleased).
  virtual CFStringRef GetTitle() const;
  // What lists show: the display icon (the action's own, where it has one), dimmed for an
  // inactive action.
  virtual XIcon GetDisplayIcon() const { return GetIcon(); }
  virtual XIcon GetListIcon() const;
  virtual SInt32 GetActionType() const = 0;
  virtual CFStringRef GetTypeTitle() const;
  virtual CFStringRef GetTitleOfTypeNS(SInt32 inType) const;
  virtual CFStringRef GetTitleNS() const;
  virtual CFStringRef GetTypeTitleNS() const;
  virtual CFStringRef GetSubtypeTitleNS() const;
  // Runs the action for the hot key that fired the macro (key code 32767 and modifiers 0 for
  // none) and returns the seconds it saved the user.
  virtual float Execute(UInt32* ioKeyCode, UInt32* ioModifiers);
  virtual float DoAction() = 0;
  // Polled by the execution manager after DoAction until true.
  virtual bool IsActionCompleted() { return true; }
  // Asked once the action is complete: true ends the macro.
  virtual bool ShouldStopMacro() { return false; }
  // How long the execution manager waits for IsActionCompleted.
  virtual double TimeoutSeconds() const { return 20.0; }
  // A run waits a first tick before its first action, so that the events of the trigger that
  // started it (the hot key's own release) arrive before anything is posted. An action that posts
  // nothing and only shows a window of the engine's own starts its run at once.
  virtual bool StartsRunAtOnce() const { return false; }
  // Case- and diacritic-insensitive search of the title, then the type title; an empty text
  // matches every action.
  virtual bool MatchesSearch(CFStringRef inText) const;
  // The whole dictionary form; the caller releases it.
  virtual CFMutableDictionaryRef CreateDictionary() const;

  // A new default action of type 1 to 55; XException (code -123) for any other number.
  static HBaseAction* CreateActionOfType(SInt32 inType);
  // A new action read from its dictionary form; XException (code -123, or the type's own)
  // when the dictionary is not usable. No partial action is returned.
  static HBaseAction* CreateFromDictionary(CFDictionaryRef actionDictionary);
  // The localised title of a type; "Unknown Action" for a type without one.
  static CFStringRef GetTitleForActionType(SInt32 inType);
  static XIcon GetIconForActionType(SInt32 inType);
  // The icon of desktop-notification actions, made once.
  static XIcon GetGrowlIcon();

 protected:
  bool mIsActive;
  bool mIsDisclosed;
};
