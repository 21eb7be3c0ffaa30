#include "Carbon/CarbonEvents.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Event {
  int retainCount = 1;
  UInt32 eventClass = 0;
  UInt32 kind = 0;
  double when = 0;
  std::map<EventParamName, std::pair<EventParamType, std::vector<UInt8>>> parameters;
};

struct Target;

struct Handler {
  Target* target = nullptr;
  EventHandlerUPP proc = nullptr;
  void* userData = nullptr;
  std::set<std::pair<UInt32, UInt32>> types;
  bool removed = false;
};

struct Target {
  // In installation order; dispatch walks it from the back.
  std::vector<std::shared_ptr<Handler>> handlers;
};

// One trip of an event through a target: the handlers as they were when it started.
struct Call {
  std::vector<std::shared_ptr<Handler>> handlers;
  size_t next = 0;  // index (from the back) of the next handler to try
};

// Targets live for the whole run, past static destruction: handlers owned by static objects
// (the trigger managers) remove themselves from them at exit.
Target& ApplicationTarget() {
  static Target* sTarget = new Target;
  return *sTarget;
}
Target& DispatcherTarget() {
  static Target* sTarget = new Target;
  return *sTarget;
}
Target& MonitorTarget() {
  static Target* sTarget = new Target;
  return *sTarget;
}

Event* E(EventRef e) { return reinterpret_cast<Event*>(e); }
Handler* H(EventHandlerRef h) { return reinterpret_cast<Handler*>(h); }
Target* T(EventTargetRef t) { return reinterpret_cast<Target*>(t); }

OSStatus Continue(Call& call, EventRef event) {
  const UInt32 eventClass = GetEventClass(event), kind = GetEventKind(event);
  while (call.next < call.handlers.size()) {
    std::shared_ptr<Handler> handler = call.handlers[call.handlers.size() - 1 - call.next];
    ++call.next;
    if (handler->removed || !handler->types.count({eventClass, kind})) continue;
    OSStatus status = handler->proc(reinterpret_cast<EventHandlerCallRef>(&call), event, handler->userData);
    if (status != eventNotHandledErr) return status;
  }
  return eventNotHandledErr;
}

}  // namespace

OSStatus CreateEvent(CFAllocatorRef, UInt32 inClassID, UInt32 inKind, double inWhen, UInt32, EventRef* outEvent) {
  if (!outEvent) return paramErr;
  auto* e = new Event;
  e->eventClass = inClassID;
  e->kind = inKind;
  e->when = inWhen;
  *outEvent = reinterpret_cast<EventRef>(e);
  return noErr;
}

EventRef RetainEvent(EventRef inEvent) {
  if (inEvent) ++E(inEvent)->retainCount;
  return inEvent;
}

void ReleaseEvent(EventRef inEvent) {
  if (inEvent && --E(inEvent)->retainCount == 0) delete E(inEvent);
}

UInt32 GetEventClass(EventRef inEvent) { return inEvent ? E(inEvent)->eventClass : 0; }
UInt32 GetEventKind(EventRef inEvent) { return inEvent ? E(inEvent)->kind : 0; }

OSStatus SetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inType, ByteCount inSize,
                           const void* inDataPtr) {
  if (!inEvent || (inSize && !inDataPtr)) return paramErr;
  const UInt8* bytes = static_cast<const UInt8*>(inDataPtr);
  E(inEvent)->parameters[inName] = {inType, std::vector<UInt8>(bytes, bytes + inSize)};
  return noErr;
}

OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, ByteCount inBufferSize, ByteCount* outActualSize,
                           void* outData) {
  if (!inEvent) return paramErr;
  auto it = E(inEvent)->parameters.find(inName);
  if (it == E(inEvent)->parameters.end() || it->second.first != inDesiredType) return eventParameterNotFoundErr;
  const auto& bytes = it->second.second;
  if (outActualType) *outActualType = it->second.first;
  if (outActualSize) *outActualSize = static_cast<ByteCount>(bytes.size());
  if (outData) std::memcpy(outData, bytes.data(), std::min<size_t>(inBufferSize, bytes.size()));
  return noErr;
}

EventTargetRef GetApplicationEventTarget() { return reinterpret_cast<EventTargetRef>(&ApplicationTarget()); }
EventTargetRef GetEventDispatcherTarget() { return reinterpret_cast<EventTargetRef>(&DispatcherTarget()); }
EventTargetRef GetEventMonitorTarget() { return reinterpret_cast<EventTargetRef>(&MonitorTarget()); }

EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr inProc) { return inProc; }

OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler, UInt32 inNumTypes,
                             const EventTypeSpec* inList, void* inUserData, EventHandlerRef* outRef) {
  if (!inTarget || !inHandler) return paramErr;
  auto handler = std::make_shared<Handler>();
  handler->target = T(inTarget);
  handler->proc = inHandler;
  handler->userData = inUserData;
  for (UInt32 i = 0; i < inNumTypes; ++i) handler->types.insert({inList[i].eventClass, inList[i].eventKind});
  T(inTarget)->handlers.push_back(handler);
  if (outRef) *outRef = reinterpret_cast<EventHandlerRef>(handler.get());
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef) {
  if (!inHandlerRef) return paramErr;
  Handler* handler = H(inHandlerRef);
  auto& list = handler->target->handlers;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.get() == handler; });
  if (it == list.end()) return paramErr;
  // An event on its way through the target may still hold it; it is skipped from now on.
  handler->removed = true;
  list.erase(it);
  return noErr;
}

OSStatus AddEventTypesToHandler(EventHandlerRef inHandlerRef, UInt32 inNumTypes, const EventTypeSpec* inList) {
  if (!inHandlerRef || (inNumTypes && !inList)) return paramErr;
  for (UInt32 i = 0; i < inNumTypes; ++i) H(inHandlerRef)->types.insert({inList[i].eventClass, inList[i].eventKind});
  return noErr;
}

OSStatus RemoveEventTypesFromHandler(EventHandlerRef inHandlerRef, UInt32 inNumTypes, const EventTypeSpec* inList) {
  if (!inHandlerRef || (inNumTypes && !inList)) return paramErr;
  for (UInt32 i = 0; i < inNumTypes; ++i) H(inHandlerRef)->types.erase({inList[i].eventClass, inList[i].eventKind});
  return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent) {
  if (!inCallRef) return paramErr;
  return Continue(*reinterpret_cast<Call*>(inCallRef), inEvent);
}

OSStatus SendEventToEventTarget(EventRef inEvent, EventTargetRef inTarget) {
  if (!inEvent || !inTarget) return paramErr;
  RetainEvent(inEvent);
  Call call{T(inTarget)->handlers, 0};
  OSStatus status = Continue(call, inEvent);
  ReleaseEvent(inEvent);
  return status;
}
