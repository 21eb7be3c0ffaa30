// The Carbon Event Manager's shapes: events with typed parameters, event targets with stacks of
// handlers, and sending an event through a target. The desktop layer's sources feed the
// application, dispatcher and monitor targets.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreGraphics/CGGeometry.h"
#include "Carbon/OSTypes.h"

typedef CGPoint HIPoint;
typedef UInt32 EventParamName;
typedef UInt32 EventParamType;
typedef UInt16 EventMouseWheelAxis;
typedef UInt16 EventMouseButton;

struct OpaqueEventRef;
typedef OpaqueEventRef* EventRef;
struct OpaqueEventTargetRef;
typedef OpaqueEventTargetRef* EventTargetRef;
struct OpaqueEventHandlerRef;
typedef OpaqueEventHandlerRef* EventHandlerRef;
struct OpaqueEventHandlerCallRef;
typedef OpaqueEventHandlerCallRef* EventHandlerCallRef;

typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef inHandlerCallRef, EventRef inEvent, void* inUserData);
typedef EventHandlerProcPtr EventHandlerUPP;

struct EventTypeSpec {
  UInt32 eventClass;
  UInt32 eventKind;
};

struct EventHotKeyID {
  OSType signature;
  UInt32 id;
};

enum : OSStatus {
  eventParameterNotFoundErr = -9870,
  eventNotHandledErr = -9874,
  eventInternalErr = -9868,
};

enum : UInt32 {
  kEventClassKeyboard = MakeOSType("keyb"),
  kEventClassApplication = MakeOSType("appl"),
  kEventClassMouse = MakeOSType("mous"),
  kEventClassCommand = MakeOSType("cmds"),
  kEventClassMenu = MakeOSType("menu"),
};

enum : UInt32 {
  kEventRawKeyDown = 1,
  kEventRawKeyRepeat = 2,
  kEventRawKeyUp = 3,
  kEventRawKeyModifiersChanged = 4,
  kEventHotKeyPressed = 5,
  kEventHotKeyReleased = 6,
};

enum : UInt32 {
  kEventAppActivated = 1,
  kEventAppDeactivated = 2,
  kEventAppQuit = 3,
  kEventAppLaunchNotification = 4,
  kEventAppLaunched = 5,
  kEventAppTerminated = 6,
  kEventAppFrontSwitched = 7,
};

enum : UInt32 {
  kEventMouseDown = 1,
  kEventMouseUp = 2,
  kEventMouseMoved = 5,
  kEventMouseDragged = 6,
  kEventMouseWheelMoved = 10,
};

enum : EventParamName {
  kEventParamDirectObject = MakeOSType("----"),
  kEventParamKeyCode = MakeOSType("kcod"),
  kEventParamKeyModifiers = MakeOSType("kmod"),
  kEventParamKeyMacCharCodes = MakeOSType("kchr"),
  kEventParamProcessID = MakeOSType("psn "),
  kEventParamMouseLocation = MakeOSType("mloc"),
  kEventParamMouseButton = MakeOSType("mbtn"),
  kEventParamClickCount = MakeOSType("ccnt"),
  kEventParamMouseWheelAxis = MakeOSType("mwax"),
  kEventParamMouseWheelDelta = MakeOSType("mwdl"),
};

enum : EventParamType {
  typeUInt32 = MakeOSType("magn"),
  typeSInt32 = MakeOSType("long"),
  typeChar = MakeOSType("TEXT"),
  typeHIPoint = MakeOSType("hipt"),
  typeMouseWheelAxis = MakeOSType("mwax"),
  typeMouseButton = MakeOSType("mbtn"),
  typeEventHotKeyID = MakeOSType("hkid"),
  typeProcessSerialNumber = MakeOSType("psn "),
};

// Modifier bits, as hot keys, stored triggers and posted events carry them.
enum : UInt32 { cmdKey = 0x100, shiftKey = 0x200, alphaLock = 0x400, optionKey = 0x800, controlKey = 0x1000 };

enum : EventMouseWheelAxis { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };

// Events.
OSStatus CreateEvent(CFAllocatorRef inAllocator, UInt32 inClassID, UInt32 inKind, double inWhen, UInt32 inFlags,
                     EventRef* outEvent);
EventRef RetainEvent(EventRef inEvent);
void ReleaseEvent(EventRef inEvent);
UInt32 GetEventClass(EventRef inEvent);
UInt32 GetEventKind(EventRef inEvent);
OSStatus SetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inType, ByteCount inSize,
                           const void* inDataPtr);
// A parameter stored with another type is not found: the stand-in converts nothing.
OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, ByteCount inBufferSize, ByteCount* outActualSize,
                           void* outData);

// Targets. Handlers installed later run first; one that returns anything but
// eventNotHandledErr ends the event's trip through the target.
EventTargetRef GetApplicationEventTarget();
EventTargetRef GetEventDispatcherTarget();
EventTargetRef GetEventMonitorTarget();

EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr inProc);
OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler, UInt32 inNumTypes,
                             const EventTypeSpec* inList, void* inUserData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef);
OSStatus AddEventTypesToHandler(EventHandlerRef inHandlerRef, UInt32 inNumTypes, const EventTypeSpec* inList);
OSStatus RemoveEventTypesFromHandler(EventHandlerRef inHandlerRef, UInt32 inNumTypes, const EventTypeSpec* inList);
// Hands the event to the handlers below the calling one on the same target.
OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent);
// Runs the target's handlers for the event; eventNotHandledErr when none took it.
OSStatus SendEventToEventTarget(EventRef inEvent, EventTargetRef inTarget);
