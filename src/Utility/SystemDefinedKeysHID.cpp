// The system-defined keys (eject and the media keys), posted to the HID system service.
#include <cstring>

#include "Utility/SystemDefinedKeys.h"
#include "CFMethods/XAssert.h"

namespace {

io_connect_t gHIDSystemConnection = 0;

// The auxiliary key types of system keys 1 to 5: mute, sound up, sound down, brightness up and
// brightness down.
constexpr UInt32 kAuxiliaryKeyTypes[] = {NX_KEYTYPE_MUTE, NX_KEYTYPE_SOUND_UP, NX_KEYTYPE_SOUND_DOWN,
                                         NX_KEYTYPE_BRIGHTNESS_UP, NX_KEYTYPE_BRIGHTNESS_DOWN};

kern_return_t PostSystemDefinedEvent(const NXEventData& inData) {
  const IOGPoint location = {0, 0};
  return IOHIDPostEvent(SystemDefinedKeys::GetHIDSystemConnection(), NX_SYSDEFINED, location, &inData,
                        kNXEventDataVersion, 0, 0);
}

}  // namespace

namespace SystemDefinedKeys {

io_connect_t GetHIDSystemConnection() {
  if (gHIDSystemConnection) return gHIDSystemConnection;
  io_service_t service = IOServiceGetMatchingService(kIOMasterPortDefault, IOServiceMatching("IOHIDSystem"));
  XAssert( service );
  if (!service) return 0;
  kern_return_t kr = IOServiceOpen(service, mach_task_self(), kIOHIDParamConnectType, &gHIDSystemConnection);
  XAssert( 0 == kr );
  if (kr != KERN_SUCCESS) gHIDSystemConnection = 0;
  IOObjectRelease(service);
  return gHIDSystemConnection;
}

void PostSystemKey(int inKey) {
  NXEventData data;
  std::memset(&data, 0, sizeof data);
  if (inKey == 0) {
    data.compound.subType = NX_SUBTYPE_EJECT_KEY;
    kern_return_t kr = PostSystemDefinedEvent(data);
    XAssert( 0 == kr );
    return;
  }
  if (inKey < 1 || inKey > 5) {
    XAssert( false );
    return;
  }
  data.compound.subType = NX_SUBTYPE_AUX_CONTROL_BUTTONS;
  data.compound.misc.L[0] = static_cast<SInt32>((kAuxiliaryKeyTypes[inKey - 1] << 16) | (NX_KEYDOWN_STATE << 8));
  kern_return_t result = PostSystemDefinedEvent(data);
  XConsoleAssert( result == KERN_SUCCESS );
}

}  // namespace SystemDefinedKeys
