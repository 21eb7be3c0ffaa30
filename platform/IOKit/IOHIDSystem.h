// The HID system service in IOKit's shapes, for the system-defined keys: the media keys and
// eject. The one service of class "IOHIDSystem" is the desktop's input poster; an auxiliary
// control button posted to it becomes a press and release of the matching XF86 key (a press
// alone would repeat until the next event), and a key-up of one posts nothing more.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFDictionary.h"

typedef int kern_return_t;
typedef UInt32 mach_port_t;
typedef mach_port_t task_port_t;
typedef UInt32 io_object_t;
typedef io_object_t io_service_t;
typedef io_object_t io_connect_t;

inline constexpr kern_return_t KERN_SUCCESS = 0;
inline constexpr mach_port_t kIOMasterPortDefault = 0;
enum : kern_return_t {
  kIOReturnNoDevice = static_cast<kern_return_t>(0xE00002C0),
  kIOReturnUnsupported = static_cast<kern_return_t>(0xE00002C7),
  kIOReturnNotOpen = static_cast<kern_return_t>(0xE00002CD),
};

enum : UInt32 { kIOHIDParamConnectType = 1 };

struct IOGPoint {
  SInt16 x;
  SInt16 y;
};

union NXEventData {
  struct {
    SInt16 reserved;
    SInt16 subType;
    union {
      float F[11];
      SInt32 L[11];
      SInt16 S[22];
      char C[44];
    } misc;
  } compound;
};

enum : UInt32 { NX_SYSDEFINED = 14 };
enum : SInt16 { NX_SUBTYPE_AUX_CONTROL_BUTTONS = 8, NX_SUBTYPE_EJECT_KEY = 10 };
enum : UInt32 {
  NX_KEYTYPE_SOUND_UP = 0,
  NX_KEYTYPE_SOUND_DOWN = 1,
  NX_KEYTYPE_BRIGHTNESS_UP = 2,
  NX_KEYTYPE_BRIGHTNESS_DOWN = 3,
  NX_KEYTYPE_MUTE = 7,
};
// Key states of an auxiliary control button, in bits 8 to 15 of its first data word.
enum : UInt32 { NX_KEYDOWN_STATE = 0x0A, NX_KEYUP_STATE = 0x0B };
enum : UInt32 { kNXEventDataVersion = 2 };

task_port_t mach_task_self();
// A matching dictionary for the services of that class; consumed by the lookup.
CFMutableDictionaryRef IOServiceMatching(const char* inName);
// The first matching service, 0 when none. Consumes inMatching.
io_service_t IOServiceGetMatchingService(mach_port_t inMasterPort, CFDictionaryRef inMatching);
kern_return_t IOServiceOpen(io_service_t inService, task_port_t inOwningTask, UInt32 inType, io_connect_t* outConnect);
kern_return_t IOObjectRelease(io_object_t inObject);
kern_return_t IOHIDPostEvent(io_connect_t inConnect, UInt32 inEventType, IOGPoint inLocation,
                             const NXEventData* inEventData, UInt32 inEventDataVersion, UInt32 inEventFlags,
                             UInt32 inOptions);
