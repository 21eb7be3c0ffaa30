// The HUD colour of the switcher actions and its dictionary form: "Red", "Green" and "Blue"
// from 0 to 255 and "Alpha" as a percentage, read as one group with one fallback.
#pragma once

#include <QColor>

#include "CoreFoundation/CFBase.h"

// The colour the actions start with, in their alpha.
QColor MakeDefaultSwitcherColor(SInt16 inAlphaPercent);

// Never fails: components that are missing, not whole numbers or out of range give the default
// red 0, green 128, blue 128 together; an unusable alpha gives inDefaultAlphaPercent.
QColor ReadSwitcherColor(CFDictionaryRef inDictionary, SInt16 inDefaultAlphaPercent);

// Each value to the nearest whole step, halves away from zero.
void WriteSwitcherColor(CFMutableDictionaryRef ioDictionary, const QColor& inColor);
