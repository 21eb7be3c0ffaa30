// No exception goes back into the event loop: every timer, event handler, observer and slot
// that runs another part's code calls it through SafeCall, which reports what it throws and
// carries on, so that one bad call-back never ends the run.
#pragma once

#include <QLoggingCategory>
#include <string>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcUncaught)

namespace qvcf {

// The exception being handled, as its report names it: "int <n>", what() of a std::exception
// (the system's own exception says "<message>, <where>" there), or "unknown exception". Call it
// only inside a catch block.
std::string DescribeCurrentException();

// Logs "WARNING: Uncaught Exception in <context>: <description>" of the exception being
// handled, under the category qv.uncaught; never throws. Call it only inside a catch block.
void LogUncaughtCurrentException(const char* inContext) noexcept;

// Runs the call; whatever it throws is logged and goes no further. True when it returned.
template <class F>
bool SafeCall(const char* inContext, F&& inCall) noexcept {
  try {
    std::forward<F>(inCall)();
    return true;
  } catch (...) {
    LogUncaughtCurrentException(inContext);
    return false;
  }
}

}  // namespace qvcf
