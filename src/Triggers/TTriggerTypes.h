// The kinds of trigger and the names they are stored under.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

enum TriggerType : SInt32 {
  kTrigger_NONE = 0,
  kTrigger_HotKey = 1,
  kTrigger_Application = 2,
  kTrigger_Time = 3,
  kTrigger_Wake = 4,
  kTrigger_MacroPalette = 5,
  kTrigger_StatusMenu = 6,
  kTrigger_PublicWeb = 7,
  kTrigger_TypedString = 8,
  kTrigger_MIDI = 9,
  kTrigger_HID = 10,
};

inline constexpr SInt32 kTriggerTypeCount = 11;

// Both tables are indexed by type and end with NULL. Writers use the current names; readers
// try the current names first and the names of earlier versions second.
extern const CFStringRef gTriggerTypeNames[kTriggerTypeCount + 1];
extern const CFStringRef gLegacyTriggerTypeNames[kTriggerTypeCount + 1];

// The current name, NULL for a value outside the enumeration.
CFStringRef GetTriggerTypeName(SInt32 inType);
