#include "Carbon/ApplicationEventSource.h"

#include "Carbon/CarbonEvents.h"
#include "desktop/Desktop.h"
#include "Carbon/Processes.h"
#include "Carbon/internal/ProcessSerialNumbers.h"

namespace {

qvdesktop::Subscription& TheSubscription() {
  static qvdesktop::Subscription sSubscription;
  return sSubscription;
}

UInt32 KindOf(qvdesktop::ApplicationEvent::Kind inKind) {
  switch (inKind) {
    case qvdesktop::ApplicationEvent::Kind::Launched: return kEventAppLaunched;
    case qvdesktop::ApplicationEvent::Kind::Quit: return kEventAppTerminated;
    case qvdesktop::ApplicationEvent::Kind::FrontChanged: return kEventAppFrontSwitched;
  }
  return 0;
}

void Send(const qvdesktop::ApplicationEvent& inEvent) {
  EventRef event = nullptr;
  if (CreateEvent(kCFAllocatorDefault, kEventClassApplication, KindOf(inEvent.kind), 0, 0, &event) != noErr) return;
  if (inEvent.application.process.IsValid()) {
    // What the desktop says now is kept for the serial number: a quitting process is gone from
    // its listing already.
    qvcarbon::RememberApplication(inEvent.application);
    const ProcessSerialNumber psn = qvcarbon::SerialNumberOf(inEvent.application.process);
    SetEventParameter(event, kEventParamProcessID, typeProcessSerialNumber, sizeof psn, &psn);
  }
  SendEventToEventTarget(event, GetApplicationEventTarget());
  ReleaseEvent(event);
}

}  // namespace

void StartApplicationEventSource() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  TheSubscription() = desktop ? desktop->GetApplicationList().Observe(Send) : qvdesktop::Subscription();
}

void StopApplicationEventSource() { TheSubscription().Cancel(); }
