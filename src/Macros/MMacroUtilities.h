// The macros the engine makes in code for its groups: the toggle macro of a group and the
// macro that plays a recorded quick macro; and the order in which macro lists are sorted.
#pragma once

#include "CoreFoundation/CFBase.h"

class HBaseAction;
class MMacro;
class MMacroGroup;

// Adds the group's toggle macro (its hot key, palette and status-menu triggers as the group's
// toggle settings say, and one action that toggles the group) and returns its serial number.
UInt32 BuildGroupToggleMacro(MMacroGroup& inGroup);

// Adds to the holder's group the macro of the holder's quick-macro action: it takes the
// action's quick-macro UID, is offered as the action's settings say, and plays what was
// recorded under that UID. Any other action is logged and ignored.
void BuildQuickMacro(MMacro& inHolder, HBaseAction* inAction);

// Orders macro-list dictionaries by their "sort" text (else "name"): case-insensitive, numeric,
// forced ordering. A CFArraySortValues comparator.
CFComparisonResult CompareMacroListEntries(const void* inA, const void* inB, void* inContext);
