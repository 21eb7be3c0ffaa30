#include "Palette/PaletteWindowPosition.h"

#include <QGuiApplication>
#include <QScreen>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFNumber.h"
#include "Utility/NSScreenExtensions.h"
#include "Views/CocoaGeometry.h"
#include "XCAF/ZXPreferences.h"

namespace qvpalette {

namespace {

const CFStringRef kTop = CFSTR("top");
const CFStringRef kLeft = CFSTR("left");
const CFStringRef kBottom = CFSTR("bottom");
const CFStringRef kRight = CFSTR("right");

void SetEdge(CFMutableDictionaryRef ioDictionary, CFStringRef inKey, double inValue) {
  // Toward zero first, then the low 16 bits: an edge beyond the range does not come back.
  const SInt16 edge = static_cast<SInt16>(static_cast<SInt32>(inValue));
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt16Type, &edge);
  CFDictionarySetValue(ioDictionary, inKey, number);
  CFRelease(number);
}

bool GetEdge(CFDictionaryRef inDictionary, CFStringRef inKey, double& outValue) {
  CFTypeRef value = CFDictionaryGetValue(inDictionary, inKey);
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID()) return false;
  SInt16 edge = 0;
  if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt16Type, &edge)) return false;
  outValue = edge;
  return true;
}

// Flipping y keeps every overlap, so the screen choice can use the top-left helper.
QRect FlippedRect(const CGRect& inRect) {
  return QRectF(inRect.origin.x, -(inRect.origin.y + inRect.size.height), inRect.size.width, inRect.size.height)
      .toAlignedRect();
}

bool SameRect(const CGRect& a, const CGRect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

}  // namespace

CFMutableDictionaryRef CreateWindowFrameDictionary(const CGRect& inFrame, double inFirstScreenHeight) {
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(kCFAllocatorDefault, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const double bottom = inFirstScreenHeight - inFrame.origin.y;
  SetEdge(dictionary, kLeft, inFrame.origin.x);
  SetEdge(dictionary, kRight, inFrame.origin.x + inFrame.size.width);
  SetEdge(dictionary, kBottom, bottom);
  SetEdge(dictionary, kTop, bottom - inFrame.size.height);
  return dictionary;
}

bool GetWindowFrameFromDictionary(CFTypeRef inValue, double inFirstScreenHeight, CGRect& outFrame) {
  if (!inValue || CFGetTypeID(inValue) != CFDictionaryGetTypeID()) return false;
  const auto dictionary = static_cast<CFDictionaryRef>(inValue);
  double top = 0, left = 0, bottom = 0, right = 0;
  if (!GetEdge(dictionary, kTop, top) || !GetEdge(dictionary, kLeft, left) || !GetEdge(dictionary, kBottom, bottom) ||
      !GetEdge(dictionary, kRight, right))
    return false;
  outFrame = CGRectMake(left, inFirstScreenHeight - bottom, right - left, bottom - top);
  return true;
}

int ScreenIndexForWindowFrame(const CGRect& inFrame, const std::vector<ScreenArea>& inScreens) {
  QList<QRect> frames;
  for (const ScreenArea& screen : inScreens) frames << FlippedRect(screen.frame);
  const CGRect topStrip =
      CGRectMake(inFrame.origin.x, inFrame.origin.y + inFrame.size.height - 20, inFrame.size.width, 20);
  return BestScreenIndexForFrame(frames, FlippedRect(topStrip));
}

CGRect FrameMovedOntoScreen(const CGRect& inFrame, const std::vector<ScreenArea>& inScreens) {
  const int index = ScreenIndexForWindowFrame(inFrame, inScreens);
  if (index < 0) return inFrame;
  const CGRect& v = inScreens[index].visibleFrame;
  CGRect g = inFrame;
  if (g.origin.x + g.size.width > v.origin.x + v.size.width) g.origin.x = v.origin.x + v.size.width - g.size.width;
  if (g.origin.x < v.origin.x) g.origin.x = v.origin.x;
  if (g.origin.y < v.origin.y) g.origin.y = v.origin.y;
  if (g.origin.y + g.size.height > v.origin.y + v.size.height) g.origin.y = v.origin.y + v.size.height - g.size.height;
  return SameRect(g, inFrame) ? inFrame : g;
}

std::vector<ScreenArea> CurrentScreenAreas() {
  std::vector<ScreenArea> areas;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary && screens.removeOne(primary)) screens.prepend(primary);
  if (screens.isEmpty()) return areas;
  const QRect first = screens.front()->geometry();
  for (const QScreen* screen : screens)
    areas.push_back({qvviews::CocoaRectFromRoot(QRectF(screen->geometry()), first),
                     qvviews::CocoaRectFromRoot(QRectF(screen->availableGeometry()), first)});
  return areas;
}

double FirstScreenHeight() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->geometry().height() : 0;
}

bool ReadWindowFrame(const PrefID& inPref, CGRect& outFrame) {
  CFTypeRef stored = NULL;
  ZXPreferences::CopyObject(inPref, &stored, NULL);
  const bool found = GetWindowFrameFromDictionary(stored, FirstScreenHeight(), outFrame);
  if (stored) CFRelease(stored);
  return found;
}

void SaveWindowFrame(const PrefID& inPref, const CGRect& inFrame) {
  CFMutableDictionaryRef dictionary = CreateWindowFrameDictionary(inFrame, FirstScreenHeight());
  ZXPreferences::SetObject(inPref, dictionary);
  CFRelease(dictionary);
}

}  // namespace qvpalette
