// Exercises the framework end to end: builds a property list, writes and reads it back,
// logs, and runs a repeating timer on the event loop, then says what it saw.
#include <QCoreApplication>
#include <cstdio>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XEventLoopTimer.h"
#include "XCAF/XLogMessageHandler.h"

namespace {

class CountdownTimer : public XEventLoopTimer {
 public:
  CountdownTimer() : XEventLoopTimer(GetMainEventLoop(), 0.05, 0.1) {}
  void Fire() override {
    ++mTicks;
    std::printf("timer tick %d at %.3f\n", mTicks, CFAbsoluteTimeGetCurrent());
    if (mTicks == 3) QCoreApplication::quit();
  }
  int mTicks = 0;
};

std::string Text(CFStringRef s) { return MCString(s, kCFStringEncodingUTF8).GetCString(); }

}  // namespace

int main(int argc, char** argv) {
  unsetenv("SHLVL");
  XInstallLogMessageHandler();
  QCoreApplication app(argc, argv);

  CFContainer<CFMutableDictionaryRef> macro(CreateMutableDictionary(0));
  macro->SetValue(CFSTR("Name"), CFSTR("Switch Programs"));
  macro->SetValue(CFSTR("KeyCode"), SInt64(48));
  macro->SetValue(CFSTR("Enabled"), true);
  CFCS uid(CreateUUIDString());
  macro->SetValue(CFSTR("UID"), uid.Get());

  CFContainer<CFDataRef> xml(CreateXMLDataFromPropertyList(macro.Get()));
  std::printf("property list: %ld bytes\n", xml.IsValid() ? xml->GetLength() : -1L);
  CFCS error;
  CFContainer<CFPropertyListRef> back(xml.IsValid() ? xml->CreatePropertyList(kCFPropertyListImmutable, &error.GetRef())
                                                    : NULL);
  std::printf("read back equal: %s\n", back.IsValid() && CFEqual(back.Get(), macro.Get()) ? "yes" : "no");

  CFStringRef name = NULL;
  UInt32 keyCode = 0;
  auto* dictionary = static_cast<CFDictionaryRef>(back.Get());
  if (dictionary && dictionary->Get(CFSTR("Name"), name) && dictionary->Get(CFSTR("KeyCode"), keyCode))
    std::printf("macro \"%s\" on key code %u, UID %s\n", Text(name).c_str(), keyCode, Text(uid.Get()).c_str());

  XLog("always", CFSTR("Foundation demo ran with %@"), uid.Get());

  CountdownTimer timer;
  app.exec();
  std::printf("done after %d ticks\n", timer.mTicks);
  return timer.mTicks == 3 ? 0 : 1;
}
