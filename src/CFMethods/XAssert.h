// Assertions that report and carry on: they never stop the program and never throw. Every
// module uses them, down to the CoreFoundation methods, so they live at the bottom; the report
// goes to whatever the log installs (it writes "always" lines), and to standard error while no
// log is there.
#pragma once

#include <cstddef>
#include <cstdio>

// The condition is stringified after expansion, so the report shows what was compiled.
#define XAssertText_(cond) #cond
#define XAssertText(cond) XAssertText_(cond)

// What the log does with a failed assertion: the condition text, the file and line, and the
// status (0 for a plain assertion).
using XAssertionReporter = void (*)(const char* inCondition, const char* inFile, int inLine, int inValue);
// Returns the reporter it replaces; NULL takes the reporter away again.
XAssertionReporter XSetAssertionReporter(XAssertionReporter inReporter);
void XReportAssertion(const char* inCondition, const char* inFile, int inLine, int inValue);

#define XAssertReport_(text, value) XReportAssertion((text), __FILE__, __LINE__, static_cast<int>(value))

#define XAssert(cond) \
  do { \
    if (!(cond)) XAssertReport_(XAssertText(cond), 0); \
  } while (0)

// Evaluates the status once; a nonzero status is reported as the value.
#define XAssertNoErr(expr) \
  do { \
    const long xAssertStatus_ = static_cast<long>(expr); \
    if (xAssertStatus_ != 0) XAssertReport_(XAssertText(expr) " == 0 ", xAssertStatus_); \
  } while (0)

// The null pointer under the name the console checks report it by ("inString != nil"); a
// constant, not a macro, so the expanded condition text keeps the name.
inline constexpr std::nullptr_t nil = nullptr;

// For the few places that check their arguments on standard output instead of the log.
#define XConsoleAssert(cond) XConsoleAssertIn(__FILE__, cond)

// The same line naming the source as its module calls it ("Actions/AProgramSwitcher") rather
// than by the path it was built from.
#define XConsoleAssertIn(source, cond) \
  do { \
    if (!(cond)) \
      std::printf("%s:%u: failed assertion `%s'\n", (source), static_cast<unsigned>(__LINE__), XAssertText(cond)); \
  } while (0)
