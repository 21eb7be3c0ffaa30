#include "Actions/ASwitcherColor.h"

#include <cmath>

#include "CFMethods/CFDictionaryMethods.h"

namespace {

constexpr UInt16 kDefaultRed = 0;
constexpr UInt16 kDefaultGreen = 128;
constexpr UInt16 kDefaultBlue = 128;
constexpr UInt16 kMaxComponent = 255;
constexpr SInt16 kMaxAlphaPercent = 100;

QColor MakeColor(UInt16 inRed, UInt16 inGreen, UInt16 inBlue, SInt16 inAlphaPercent) {
  return QColor::fromRgbF(inRed / 255.0f, inGreen / 255.0f, inBlue / 255.0f, inAlphaPercent / 100.0f);
}

SInt64 Scaled(float inComponent, double inScale) { return std::lround(inScale * static_cast<double>(inComponent)); }

}  // namespace

QColor MakeDefaultSwitcherColor(SInt16 inAlphaPercent) {
  return MakeColor(kDefaultRed, kDefaultGreen, kDefaultBlue, inAlphaPercent);
}

QColor ReadSwitcherColor(CFDictionaryRef inDictionary, SInt16 inDefaultAlphaPercent) {
  UInt16 red = 0, green = 0, blue = 0;
  // The three stand or fall together: one bad component resets all of them.
  const bool present = inDictionary->Get(CFSTR("Red"), red) && inDictionary->Get(CFSTR("Green"), green) &&
                       inDictionary->Get(CFSTR("Blue"), blue);
  if (!present || red > kMaxComponent || green > kMaxComponent || blue > kMaxComponent) {
    red = kDefaultRed;
    green = kDefaultGreen;
    blue = kDefaultBlue;
  }
  SInt16 alpha = 0;
  if (!inDictionary->Get(CFSTR("Alpha"), alpha) || alpha < 0 || alpha > kMaxAlphaPercent) alpha = inDefaultAlphaPercent;
  return MakeColor(red, green, blue, alpha);
}

void WriteSwitcherColor(CFMutableDictionaryRef ioDictionary, const QColor& inColor) {
  const QColor rgb = inColor.toRgb();
  ioDictionary->SetValue(CFSTR("Red"), Scaled(rgb.redF(), 255.0));
  ioDictionary->SetValue(CFSTR("Green"), Scaled(rgb.greenF(), 255.0));
  ioDictionary->SetValue(CFSTR("Blue"), Scaled(rgb.blueF(), 255.0));
  ioDictionary->SetValue(CFSTR("Alpha"), Scaled(rgb.alphaF(), 100.0));
}
