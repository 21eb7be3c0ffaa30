#include "Utility/NSAppleScriptExtensions.h"

#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/RunLoop.h"
#include "XCAF/XAppleScript.h"
#include "XCAF/XErrorHandler.h"

namespace NSAppleScriptZXExtensions {

CFStringRef quotedArgument(CFStringRef inString) {
  return static_cast<CFStringRef>(AutoreleaseCFObject(QuoteAppleScriptArgument(inString)));
}

CFStringRef executeWithSource(CFStringRef inSource) {
  XAppleScript script(inSource ? inSource : CFSTR(""));
  CFContainer<CFMutableStringRef> result(CreateMutableString(0));
  if (script.Execute(result.Get())) return static_cast<CFStringRef>(AutoreleaseCFObject(result.CopyRef()));
  // The first line says what went wrong; the whole text is the interpreter's report.
  CFRange lineEnd = CFStringFind(result.Get(), CFSTR("\n"), 0);
  CFCS brief(lineEnd.location == kCFNotFound ? result->CreateCopy() : result->CreateSubstringTo(lineEnd.location));
  XLog("AppleScript", CFSTR("AppleScript error %@ - %@"), brief.Get(), result.Get());
  return NULL;
}

namespace {

// Keeps its copy of the source until its one run, then goes away with it.
class NSDeferredAppleScript {
 public:
  NSDeferredAppleScript(CFStringRef inSource, double inSeconds)
      : mSource(CFStringCreateCopy(kCFAllocatorDefault, inSource ? inSource : CFSTR(""))), mTimer([this] { Run(); }) {
    mTimer.Schedule(inSeconds, 0);
  }

 private:
  void Run() {
    executeWithSource(mSource.Get());
    delete this;
  }

  CFCS mSource;
  qvcf::RunLoopTimer mTimer;
};

}  // namespace

void executeWithSourceAfterDelay(CFStringRef inSource, double inSeconds) { new NSDeferredAppleScript(inSource, inSeconds); }

}  // namespace NSAppleScriptZXExtensions
