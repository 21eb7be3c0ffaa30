#include "Actions/MacroDeactivatorListener.h"

#include "Carbon/MonitorKeyEventSource.h"
#include "CFMethods/XAssert.h"

namespace {

const EventTypeSpec kKeyPresses[] = {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyRepeat}};
const CFStringRef kObservedNames[] = {CFSTR("ZX_MacroWillExecute"), CFSTR("ZX_AdjustedMacrosForApp"),
                                      CFSTR("ZX_LoadMacros")};

MacroDeactivatorListener* gListener = NULL;
SInt32 gUseCount = 0;

}  // namespace

void MacroDeactivatorListener::Acquire() {
  if (gUseCount++ == 0) gListener = new MacroDeactivatorListener;
}

void MacroDeactivatorListener::Release() {
  XAssert( gUseCount > 0 );
  if (gUseCount <= 0) return;
  if (--gUseCount == 0) {
    delete gListener;
    gListener = NULL;
  }
}

MacroDeactivatorListener::MacroDeactivatorListener() {
  AddEventTypes(sizeof kKeyPresses / sizeof kKeyPresses[0], kKeyPresses);
  AcquireMonitorKeyEvents();
  for (CFStringRef name : kObservedNames) AddObserver(name);
}

MacroDeactivatorListener::~MacroDeactivatorListener() { ReleaseMonitorKeyEvents(); }

EventTargetRef MacroDeactivatorListener::GetEventTarget() { return GetEventMonitorTarget(); }

void MacroDeactivatorListener::PostDeactivator() {
  XNotificationCenter::PostNotification(CFSTR("MacroDeactivator"), NULL, true);
}

OSStatus MacroDeactivatorListener::HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) {
  if (inEvent.GetClass() == kEventClassKeyboard &&
      (inEvent.GetKind() == kEventRawKeyDown || inEvent.GetKind() == kEventRawKeyRepeat))
    PostDeactivator();
  return TEventHandler::HandleEvent(inCallRef, inEvent);
}

void MacroDeactivatorListener::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  bool observed = false;
  for (CFStringRef name : kObservedNames)
    if (CFStringCompare(inName, name, 0) == kCFCompareEqualTo) observed = true;
  if (observed)
    PostDeactivator();
  else
    XAssert( false );
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}
