#include "Carbon/MonitorKeyEventSource.h"

#include "Carbon/CarbonEvents.h"
#include "desktop/Desktop.h"

namespace {

struct Feed {
  int uses = 0;
  qvdesktop::Subscription subscription;
};

Feed& TheFeed() {
  static Feed sFeed;
  return sFeed;
}

void Send(const qvdesktop::InputEvent& inKey) {
  if (inKey.kind == qvdesktop::InputEvent::Kind::ButtonDown) {
    EventRef click = nullptr;
    if (CreateEvent(kCFAllocatorDefault, kEventClassMouse, kEventMouseDown, 0, 0, &click) != noErr) return;
    SendEventToEventTarget(click, GetEventMonitorTarget());
    ReleaseEvent(click);
    return;
  }
  const UInt32 kind = inKey.kind == qvdesktop::InputEvent::Kind::KeyUp ? kEventRawKeyUp
                      : inKey.repeat                                    ? kEventRawKeyRepeat
                                                                        : kEventRawKeyDown;
  EventRef event = nullptr;
  if (CreateEvent(kCFAllocatorDefault, kEventClassKeyboard, kind, 0, 0, &event) != noErr) return;
  const UInt32 keyCode = inKey.macKey, modifiers = inKey.modifiers;
  SetEventParameter(event, kEventParamKeyCode, typeUInt32, sizeof keyCode, &keyCode);
  SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
  SendEventToEventTarget(event, GetEventMonitorTarget());
  ReleaseEvent(event);
}

}  // namespace

void AcquireMonitorKeyEvents() {
  Feed& feed = TheFeed();
  if (feed.uses++ > 0) return;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  feed.subscription = desktop ? desktop->GetKeyMonitor().Monitor(Send) : qvdesktop::Subscription();
}

void ReleaseMonitorKeyEvents() {
  Feed& feed = TheFeed();
  if (feed.uses == 0 || --feed.uses > 0) return;
  feed.subscription.Cancel();
}

bool KeyboardHeldByOtherProgram() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop && desktop->GetHotKeys().KeyboardHeldByOtherClient();
}

UInt32 GetCurrentKeyModifiers() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop ? desktop->GetKeyboard().Modifiers() : 0;
}
