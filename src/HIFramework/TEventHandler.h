// Base of every object that handles Carbon events, the event wrapper it receives, and the
// conversion of modifier masks between the Carbon and the AppKit forms.
#pragma once

#include "Carbon/CarbonEvents.h"

class TCarbonEvent {
 public:
  explicit TCarbonEvent(EventRef inEvent) : mEvent(RetainEvent(inEvent)) {}
  TCarbonEvent(const TCarbonEvent&) = delete;
  TCarbonEvent& operator=(const TCarbonEvent&) = delete;
  virtual ~TCarbonEvent() { ReleaseEvent(mEvent); }

  EventRef GetEventRef() const { return mEvent; }
  UInt32 GetClass() const { return GetEventClass(mEvent); }
  UInt32 GetKind() const { return GetEventKind(mEvent); }
  OSStatus GetParameter(EventParamName inName, EventParamType inType, ByteCount inSize, void* outData) const {
    return GetEventParameter(mEvent, inName, inType, NULL, inSize, NULL, outData);
  }
  OSStatus GetParameter(EventParamName inName, HIPoint* outPoint) const {
    return GetParameter(inName, typeHIPoint, sizeof(HIPoint), outPoint);
  }
  OSStatus GetUInt32Parameter(EventParamName inName, UInt32* outValue) const {
    return GetParameter(inName, typeUInt32, sizeof(UInt32), outValue);
  }
  OSStatus GetSInt32Parameter(EventParamName inName, SInt32* outValue) const {
    return GetParameter(inName, typeSInt32, sizeof(SInt32), outValue);
  }
  OSStatus GetMouseWheelAxisParameter(EventParamName inName, EventMouseWheelAxis* outAxis) const {
    return GetParameter(inName, typeMouseWheelAxis, sizeof(EventMouseWheelAxis), outAxis);
  }
  OSStatus GetHotKeyIDParameter(EventParamName inName, EventHotKeyID* outID) const {
    return GetParameter(inName, typeEventHotKeyID, sizeof(EventHotKeyID), outID);
  }

 private:
  EventRef mEvent;
};

class TEventHandler {
 public:
  TEventHandler() : fHandler(NULL) {}
  TEventHandler(const TEventHandler&) = delete;
  TEventHandler& operator=(const TEventHandler&) = delete;
  virtual ~TEventHandler();

  virtual OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent);
  // The target the handler listens on; every subclass names its own.
  virtual EventTargetRef GetEventTarget() { return NULL; }

  // Installs on first use, on the target the subclass names at that moment.
  EventHandlerRef GetHandler();
  OSStatus AddEventTypes(UInt32 inCount, const EventTypeSpec* inList);
  OSStatus RemoveEventTypes(UInt32 inCount, const EventTypeSpec* inList);

  static EventHandlerUPP GetEventHandlerProc();

 private:
  static OSStatus EventHandlerCallback(EventHandlerCallRef inCallRef, EventRef inEvent, void* inUserData);

  EventHandlerRef fHandler;
};

// AppKit modifier flags.
enum : UInt64 {
  kCocoaShiftKeyMask = 0x20000,
  kCocoaControlKeyMask = 0x40000,
  kCocoaAlternateKeyMask = 0x80000,
  kCocoaCommandKeyMask = 0x100000,
};

// Only command, shift, option and control cross over; every other bit is dropped.
UInt32 CocoaToCarbonModifiers(UInt64 inFlags);
UInt64 CarbonToCocoaModifiers(UInt32 inModifiers);
