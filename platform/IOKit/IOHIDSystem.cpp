#include "IOKit/IOHIDSystem.h"

#include "CoreFoundation/CFString.h"
#include "desktop/Desktop.h"

namespace {

constexpr io_service_t kHIDSystemService = 1;
constexpr io_connect_t kHIDSystemConnection = 1;
constexpr task_port_t kTaskPort = 1;

const CFStringRef kProviderClassKey = CFSTR("IOProviderClass");

kern_return_t PostSystemKey(qvdesktop::SystemKey inKey) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return kIOReturnNoDevice;
  return desktop->GetInputPoster().PostSystemKey(inKey) ? KERN_SUCCESS : kIOReturnNotOpen;
}

kern_return_t PostAuxiliaryButton(UInt32 inData) {
  const UInt32 keyType = inData >> 16;
  const UInt32 state = (inData >> 8) & 0xFF;
  if (state == NX_KEYUP_STATE) return KERN_SUCCESS;
  if (state != NX_KEYDOWN_STATE) return kIOReturnUnsupported;
  switch (keyType) {
    case NX_KEYTYPE_SOUND_UP: return PostSystemKey(qvdesktop::SystemKey::VolumeUp);
    case NX_KEYTYPE_SOUND_DOWN: return PostSystemKey(qvdesktop::SystemKey::VolumeDown);
    case NX_KEYTYPE_BRIGHTNESS_UP: return PostSystemKey(qvdesktop::SystemKey::BrightnessUp);
    case NX_KEYTYPE_BRIGHTNESS_DOWN: return PostSystemKey(qvdesktop::SystemKey::BrightnessDown);
    case NX_KEYTYPE_MUTE: return PostSystemKey(qvdesktop::SystemKey::Mute);
    default: return kIOReturnUnsupported;
  }
}

}  // namespace

task_port_t mach_task_self() { return kTaskPort; }

CFMutableDictionaryRef IOServiceMatching(const char* inName) {
  if (!inName) return NULL;
  CFMutableDictionaryRef matching =
      CFDictionaryCreateMutable(NULL, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFStringRef name = CFStringCreateWithCString(NULL, inName, kCFStringEncodingUTF8);
  CFDictionarySetValue(matching, kProviderClassKey, name);
  CFRelease(name);
  return matching;
}

io_service_t IOServiceGetMatchingService(mach_port_t, CFDictionaryRef inMatching) {
  if (!inMatching) return 0;
  const void* name = CFDictionaryGetValue(inMatching, kProviderClassKey);
  const bool isHIDSystem = name && CFGetTypeID(name) == CFStringGetTypeID() &&
                           CFStringCompare(static_cast<CFStringRef>(name), CFSTR("IOHIDSystem"), 0) == kCFCompareEqualTo;
  CFRelease(inMatching);
  return isHIDSystem && qvdesktop::CurrentDesktop() ? kHIDSystemService : 0;
}

kern_return_t IOServiceOpen(io_service_t inService, task_port_t, UInt32 inType, io_connect_t* outConnect) {
  if (!outConnect) return kIOReturnUnsupported;
  *outConnect = 0;
  if (inService != kHIDSystemService) return kIOReturnNoDevice;
  if (inType != kIOHIDParamConnectType) return kIOReturnUnsupported;
  if (!qvdesktop::CurrentDesktop()) return kIOReturnNoDevice;
  *outConnect = kHIDSystemConnection;
  return KERN_SUCCESS;
}

kern_return_t IOObjectRelease(io_object_t) { return KERN_SUCCESS; }

kern_return_t IOHIDPostEvent(io_connect_t inConnect, UInt32 inEventType, IOGPoint, const NXEventData* inEventData,
                             UInt32, UInt32, UInt32) {
  if (inConnect != kHIDSystemConnection) return kIOReturnNotOpen;
  if (inEventType != NX_SYSDEFINED || !inEventData) return kIOReturnUnsupported;
  switch (inEventData->compound.subType) {
    case NX_SUBTYPE_AUX_CONTROL_BUTTONS: return PostAuxiliaryButton(static_cast<UInt32>(inEventData->compound.misc.L[0]));
    case NX_SUBTYPE_EJECT_KEY: return PostSystemKey(qvdesktop::SystemKey::Eject);
    default: return kIOReturnUnsupported;
  }
}
