#include "Triggers/TTriggerTypes.h"

const CFStringRef gTriggerTypeNames[kTriggerTypeCount + 1] = {
    CFSTR("NONE"),         CFSTR("HotKey"),     CFSTR("Application"), CFSTR("Time"),
    CFSTR("Wake"),         CFSTR("MacroPalette"), CFSTR("StatusMenu"), CFSTR("PublicWeb"),
    CFSTR("TypedString"),  CFSTR("MIDI"),       CFSTR("HID"),         NULL,
};

// The palette and the status menu had other names once; the rest never changed.
const CFStringRef gLegacyTriggerTypeNames[kTriggerTypeCount + 1] = {
    CFSTR("NONE"),         CFSTR("HotKey"),     CFSTR("Application"), CFSTR("Time"),
    CFSTR("Wake"),         CFSTR("FloatingPalette"), CFSTR("MenuBar"), CFSTR("PublicWeb"),
    CFSTR("TypedString"),  CFSTR("MIDI"),       CFSTR("HID"),         NULL,
};

CFStringRef GetTriggerTypeName(SInt32 inType) {
  if (inType < 0 || inType >= kTriggerTypeCount) return NULL;
  return gTriggerTypeNames[inType];
}
