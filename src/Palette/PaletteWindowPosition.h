// Where a palette window is kept between runs, and pulling a window back onto its screen.
//
// Frames are given the way the palettes are laid out: screen coordinates from the bottom-left
// corner of the first screen, y growing upwards (see Views/CocoaGeometry.h). A stored frame is a
// dictionary of four 16-bit numbers, "top", "left", "bottom" and "right", measured from the
// first screen's top-left corner with y growing downwards.
#pragma once

#include <vector>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreGraphics/CGGeometry.h"
#include "Defines/ZXPrefID.h"

namespace qvpalette {

// A screen's whole frame and the part of it that windows may use, bottom-left coordinates.
struct ScreenArea {
  CGRect frame;
  CGRect visibleFrame;
};

// Each edge truncated toward zero and kept in 16 bits, as the stored form holds it.
CFMutableDictionaryRef CreateWindowFrameDictionary(const CGRect& inFrame, double inFirstScreenHeight);
// False, leaving outFrame alone, for anything but a dictionary that holds all four numbers.
bool GetWindowFrameFromDictionary(CFTypeRef inValue, double inFirstScreenHeight, CGRect& outFrame);

// The screen whose frame meets the window's top 20 points most, the first one when none does;
// -1 without screens.
int ScreenIndexForWindowFrame(const CGRect& inFrame, const std::vector<ScreenArea>& inScreens);
// The frame moved into that screen's visible frame: right, then left, bottom, then top, so a
// frame larger than the area keeps its left and top edges inside it.
CGRect FrameMovedOntoScreen(const CGRect& inFrame, const std::vector<ScreenArea>& inScreens);

// The application's screens, the first screen first, in bottom-left coordinates.
std::vector<ScreenArea> CurrentScreenAreas();
double FirstScreenHeight();

// The stored frame, when there is a complete one.
bool ReadWindowFrame(const PrefID& inPref, CGRect& outFrame);
// Stores the frame and synchronises the domain at once.
void SaveWindowFrame(const PrefID& inPref, const CGRect& inFrame);

}  // namespace qvpalette
