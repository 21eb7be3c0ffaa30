#include "CFMethods/XAssert.h"

namespace {

// Constant-initialised, so that an assertion in another file's static initialiser finds it set
// or empty, never undefined.
XAssertionReporter gReporter = nullptr;

}  // namespace

XAssertionReporter XSetAssertionReporter(XAssertionReporter inReporter) {
  const XAssertionReporter previous = gReporter;
  gReporter = inReporter;
  return previous;
}

void XReportAssertion(const char* inCondition, const char* inFile, int inLine, int inValue) {
  if (gReporter) {
    gReporter(inCondition, inFile, inLine, inValue);
    return;
  }
  std::fprintf(stderr, "Assertion Failed: %s,  file: %s, line: %d, value: %d\n", inCondition, inFile, inLine, inValue);
}
