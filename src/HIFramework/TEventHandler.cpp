#include "HIFramework/TEventHandler.h"

#include "CFMethods/XAssert.h"
#include "CoreFoundation/CallBarrier.h"

namespace {

struct ModifierPair {
  UInt32 carbon;
  UInt64 cocoa;
};

constexpr ModifierPair kModifiers[] = {
    {cmdKey, kCocoaCommandKeyMask},
    {shiftKey, kCocoaShiftKeyMask},
    {optionKey, kCocoaAlternateKeyMask},
    {controlKey, kCocoaControlKeyMask},
};

}  // namespace

TEventHandler::~TEventHandler() {
  if (fHandler) RemoveEventHandler(fHandler);
}

OSStatus TEventHandler::HandleEvent(EventHandlerCallRef, TCarbonEvent&) { return eventNotHandledErr; }

EventHandlerUPP TEventHandler::GetEventHandlerProc() {
  static const EventHandlerUPP sProc = NewEventHandlerUPP(EventHandlerCallback);
  return sProc;
}

EventHandlerRef TEventHandler::GetHandler() {
  if (fHandler) return fHandler;
  EventTargetRef target = GetEventTarget();
  XAssert( target != NULL );
  if (!target) return NULL;
  XAssertNoErr( ::InstallEventHandler( target, GetEventHandlerProc(), 0, NULL, this, &fHandler ) );
  return fHandler;
}

OSStatus TEventHandler::AddEventTypes(UInt32 inCount, const EventTypeSpec* inList) {
  EventHandlerRef handler = GetHandler();
  if (!handler) return paramErr;
  return AddEventTypesToHandler(handler, inCount, inList);
}

OSStatus TEventHandler::RemoveEventTypes(UInt32 inCount, const EventTypeSpec* inList) {
  EventHandlerRef handler = GetHandler();
  if (!handler) return paramErr;
  return RemoveEventTypesFromHandler(handler, inCount, inList);
}

OSStatus TEventHandler::EventHandlerCallback(EventHandlerCallRef inCallRef, EventRef inEvent, void* inUserData) {
  TCarbonEvent event(inEvent);
  // Nothing may reach the event source: what the handler throws is logged and the event goes on.
  OSStatus status = eventNotHandledErr;
  qvcf::SafeCall("TEventHandler::HandleEvent",
                 [&] { status = static_cast<TEventHandler*>(inUserData)->HandleEvent(inCallRef, event); });
  return status;
}

UInt32 CocoaToCarbonModifiers(UInt64 inFlags) {
  UInt32 result = 0;
  for (const ModifierPair& m : kModifiers)
    if (inFlags & m.cocoa) result |= m.carbon;
  return result;
}

UInt64 CarbonToCocoaModifiers(UInt32 inModifiers) {
  UInt64 result = 0;
  for (const ModifierPair& m : kModifiers)
    if (inModifiers & m.carbon) result |= m.cocoa;
  return result;
}
