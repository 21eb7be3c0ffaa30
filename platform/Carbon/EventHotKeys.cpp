#include "Carbon/EventHotKeys.h"

#include "desktop/Desktop.h"
#include "Carbon/EventLoopTimers.h"

struct OpaqueEventHotKeyRef {
  // The desktop that holds the grab: one installed later never sees an ungrab of its ids.
  qvdesktop::Desktop* desktop;
  qvdesktop::HotKeyId id;
};

namespace {

void SendHotKeyEvent(const EventHotKeyID& inHotKeyID, EventTargetRef inTarget, bool inPressed) {
  EventRef event = NULL;
  if (CreateEvent(NULL, kEventClassKeyboard, inPressed ? kEventHotKeyPressed : kEventHotKeyReleased,
                  GetCurrentEventTime(), 0, &event) != noErr)
    return;
  SetEventParameter(event, kEventParamDirectObject, typeEventHotKeyID, sizeof inHotKeyID, &inHotKeyID);
  SendEventToEventTarget(event, inTarget);
  ReleaseEvent(event);
}

OSStatus StatusOfGrab(qvdesktop::GrabStatus inStatus) {
  switch (inStatus) {
    case qvdesktop::GrabStatus::Ok: return noErr;
    case qvdesktop::GrabStatus::HeldByOtherClient:
    case qvdesktop::GrabStatus::Frozen:
    case qvdesktop::GrabStatus::AlreadyRegistered: return eventHotKeyExistsErr;
    case qvdesktop::GrabStatus::NoSuchKey: return eventHotKeyInvalidErr;
    case qvdesktop::GrabStatus::NotConnected:
    case qvdesktop::GrabStatus::Failed: break;
  }
  return eventInternalErr;
}

}  // namespace

OSStatus RegisterEventHotKey(UInt32 inHotKeyCode, UInt32 inHotKeyModifiers, EventHotKeyID inHotKeyID,
                             EventTargetRef inTarget, OptionBits, EventHotKeyRef* outRef) {
  if (!outRef) return paramErr;
  *outRef = NULL;
  if (!inTarget || inHotKeyCode > 0xFFFF) return paramErr;
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return eventInternalErr;
  const qvdesktop::HotKeyGrab grab = desktop->GetHotKeys().Grab(
      static_cast<uint16_t>(inHotKeyCode), inHotKeyModifiers & (cmdKey | shiftKey | optionKey | controlKey),
      [inHotKeyID, inTarget](bool inPressed) { SendHotKeyEvent(inHotKeyID, inTarget, inPressed); });
  if (grab.status != qvdesktop::GrabStatus::Ok) return StatusOfGrab(grab.status);
  *outRef = new OpaqueEventHotKeyRef{desktop, grab.id};
  return noErr;
}

namespace qvhotkeys {

CFStringRef CopyWindowManagerName() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return NULL;
  const std::string name = desktop->GetHotKeys().WindowManagerName();
  return name.empty() ? NULL : CFStringCreateWithCString(NULL, name.c_str(), kCFStringEncodingUTF8);
}

}  // namespace qvhotkeys

OSStatus UnregisterEventHotKey(EventHotKeyRef inHotKey) {
  if (!inHotKey) return paramErr;
  if (inHotKey->desktop == qvdesktop::CurrentDesktop()) inHotKey->desktop->GetHotKeys().Ungrab(inHotKey->id);
  delete inHotKey;
  return noErr;
}
