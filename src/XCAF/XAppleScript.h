// One AppleScript built from a format and up to three arguments, each quoted as an AppleScript
// string literal, and run for its result text. The script runs in the interpreter that the
// setting OSAScriptCommand names, as a child process started from an argument vector (never a
// shell) that reads the script on its standard input and prints the result; a script that has
// not ended after a short time-out is stopped. Main thread only; Execute waits for the script
// without running the event loop.
#pragma once

#include "CFMethods/CFContainer.h"

class XAppleScript {
 public:
  // Without a first argument the format is the script as it stands: a "%" in it stays.
  XAppleScript(CFStringRef inFormat, CFStringRef inArg1 = NULL, CFStringRef inArg2 = NULL, CFStringRef inArg3 = NULL);
  XAppleScript(const XAppleScript&) = delete;
  XAppleScript& operator=(const XAppleScript&) = delete;
  virtual ~XAppleScript();

  // Appends the result text, or an error text, to ioResult when it is not NULL. True when the
  // script ran without an error; a script that does not compile is not run.
  bool Execute(CFMutableStringRef ioResult);

  CFStringRef GetText() const { return mText.Get(); }

  // Seconds a script may run before it is stopped: 10 unless a test says otherwise.
  static void SetTimeoutForTesting(int inSeconds);

 private:
  CFContainer<CFStringRef> mText;
};

// The argument as one AppleScript string literal; the caller releases it.
CFStringRef QuoteAppleScriptArgument(CFStringRef inArgument);
