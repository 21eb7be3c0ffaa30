#include "Utility/XAXMenuItemElement.h"

#include "CFMethods/CFContainer.h"
#include "Utility/NSStringExtensions.h"

namespace {

// The accessibility menu-item modifier mask.
enum : UInt32 { kMenuShift = 1, kMenuOption = 2, kMenuControl = 4, kMenuNoCommand = 8 };
enum : UInt32 { kCommandBit = 0x0100, kShiftBit = 0x0200, kOptionBit = 0x0800, kControlBit = 0x1000 };

template <class T>
T CopyTyped(AXUIElementRef inElement, CFStringRef inAttribute, CFTypeID inType) {
  CFTypeRef value = inElement->CopyAttributeValue(inAttribute);
  if (value && CFGetTypeID(value) != inType) {
    CFRelease(value);
    value = NULL;
  }
  return static_cast<T>(value);
}

CFStringRef CopyString(AXUIElementRef inElement, CFStringRef inAttribute) {
  return CopyTyped<CFStringRef>(inElement, inAttribute, CFStringGetTypeID());
}

bool HasAttribute(AXUIElementRef inElement, CFStringRef inAttribute) {
  CFTypeRef value = inElement->CopyAttributeValue(inAttribute);
  if (value) CFRelease(value);
  return value != NULL;
}

// The one child of a menu-bar item or a menu item: its menu. NULL when there is not exactly one.
AXUIElementRef CopyOnlySubmenu(AXUIElementRef inItem) {
  CFArrayRef children = CopyTyped<CFArrayRef>(inItem, CFSTR("AXChildren"), CFArrayGetTypeID());
  if (!children) return NULL;
  AXUIElementRef submenu = NULL;
  if (CFArrayGetCount(children) == 1) {
    CFTypeRef only = CFArrayGetValueAtIndex(children, 0);
    if (only && CFGetTypeID(only) == AXUIElementGetTypeID()) submenu = static_cast<AXUIElementRef>(CFRetain(only));
  }
  CFRelease(children);
  return submenu;
}

}  // namespace

bool XAXMenuItemElement::GetCommandKey(UInt32& outModifiers, UniChar& outCharacter) const {
  outModifiers = 0;
  CFContainer<CFStringRef> character(CopyStringAttribute(CFSTR("AXMenuItemCmdChar")));
  if (!character.Get() || CFStringGetLength(character.Get()) == 0) return false;
  outCharacter = CFStringGetCharacterAtIndex(character.Get(), 0);
  CFTypeRef value = CopyAttributeValue(CFSTR("AXMenuItemCmdModifiers"));
  if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
    SInt64 mask = 0;
    if (CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &mask) && mask >= 0 &&
        mask <= 4294967295LL) {
      if (mask & kMenuShift) outModifiers |= kShiftBit;
      if (mask & kMenuOption) outModifiers |= kOptionBit;
      if (mask & kMenuControl) outModifiers |= kControlBit;
      if (!(mask & kMenuNoCommand)) outModifiers |= kCommandBit;
    }
  }
  if (value) CFRelease(value);
  return true;
}

CFArrayRef XAXMenuItemElement::CreateMenuPath() const {
  CFMutableArrayRef path = CFArrayCreateMutable(NULL, 0, &kCFTypeArrayCallBacks);
  bool underMenuBar = false;
  AXUIElementRef element = static_cast<AXUIElementRef>(CFRetain(GetElementRef()));
  while (element) {
    CFContainer<CFStringRef> role(CopyString(element, CFSTR("AXRole")));
    if (!role.Get()) break;
    if (CFEqual(role.Get(), CFSTR("AXMenuBarItem")) || CFEqual(role.Get(), CFSTR("AXMenuItem"))) {
      CFStringRef level = NULL;
      if (HasAttribute(element, CFSTR("AXTitle"))) {
        level = CopyString(element, CFSTR("AXTitle"));
      } else if (CFStringRef description = CopyString(element, CFSTR("AXDescription"))) {
        level = CFStringCreateWithFormat(NULL, NULL, CFSTR("[%@]"), description);
        CFRelease(description);
      }
      if (level) {
        CFArrayInsertValueAtIndex(path, 0, level);
        CFRelease(level);
      }
    } else if (CFEqual(role.Get(), CFSTR("AXMenuBar"))) {
      underMenuBar = true;
    }
    AXUIElementRef parent = CopyTyped<AXUIElementRef>(element, CFSTR("AXParent"), AXUIElementGetTypeID());
    CFRelease(element);
    element = parent;
  }
  if (element) CFRelease(element);
  if (underMenuBar) return path;
  CFRelease(path);
  return NULL;
}

bool XAXMenuItemElement::FindChild(AXUIElementRef inParent, CFStringRef inTitle, AXUIElementRef* outChild) {
  XAssert( inParent != __null );
  XAssert( inTitle != __null );
  XAssert( outChild != __null );
  if (!inParent || !inTitle || !outChild) return false;
  CFContainer<CFStringRef> description;
  const CFIndex length = CFStringGetLength(inTitle);
  if (length > 2 && CFStringGetCharacterAtIndex(inTitle, 0) == '[' && CFStringGetCharacterAtIndex(inTitle, length - 1) == ']')
    description.Adopt(CFStringCreateWithSubstring(NULL, inTitle, CFRangeMake(1, length - 2)));
  CFArrayRef children = CopyTyped<CFArrayRef>(inParent, CFSTR("AXChildren"), CFArrayGetTypeID());
  if (!children) return false;
  bool found = false;
  for (CFIndex i = 0; i < CFArrayGetCount(children) && !found; ++i) {
    CFTypeRef entry = CFArrayGetValueAtIndex(children, i);
    if (!entry || CFGetTypeID(entry) != AXUIElementGetTypeID()) continue;
    AXUIElementRef child = static_cast<AXUIElementRef>(entry);
    if (CFStringRef title = CopyString(child, CFSTR("AXTitle"))) {
      found = NSStringZXExtension::equalToStringAllowingOrAndIgnoringDotDotDot(title, inTitle);
      CFRelease(title);
    } else if (description.Get()) {
      if (CFStringRef childDescription = CopyString(child, CFSTR("AXDescription"))) {
        found = NSStringZXExtension::equalToStringIgnoringDotDotDot(childDescription, description.Get());
        CFRelease(childDescription);
      }
    }
    if (found) *outChild = static_cast<AXUIElementRef>(CFRetain(child));
  }
  CFRelease(children);
  return found;
}

AXUIElementRef XAXMenuItemElement::FindMenuItem(AXUIElementRef inMenuBar, CFArrayRef inMenuPath) {
  if (!inMenuBar || !inMenuPath || CFGetTypeID(inMenuPath) != CFArrayGetTypeID() || CFArrayGetCount(inMenuPath) < 1)
    return NULL;
  const CFIndex count = CFArrayGetCount(inMenuPath);
  AXUIElementRef current = static_cast<AXUIElementRef>(CFRetain(inMenuBar));
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef title = CFArrayGetValueAtIndex(inMenuPath, i);
    AXUIElementRef child = NULL;
    const bool found = title && CFGetTypeID(title) == CFStringGetTypeID() &&
                       FindChild(current, static_cast<CFStringRef>(title), &child);
    CFRelease(current);
    if (!found) return NULL;
    if (i == count - 1) return child;
    current = CopyOnlySubmenu(child);
    CFRelease(child);
    if (!current) return NULL;
  }
  return NULL;
}
