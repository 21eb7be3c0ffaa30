#include "CoreFoundation/CallBarrier.h"

#include <exception>

Q_LOGGING_CATEGORY(lcUncaught, "qv.uncaught")

namespace qvcf {

std::string DescribeCurrentException() {
  try {
    throw;
  } catch (int value) {
    return "int " + std::to_string(value);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void LogUncaughtCurrentException(const char* inContext) noexcept {
  try {
    qCWarning(lcUncaught, "WARNING: Uncaught Exception in %s: %s", inContext, DescribeCurrentException().c_str());
  } catch (...) {
    // Out of memory while reporting: the call-back's failure goes unreported, not further.
  }
}

}  // namespace qvcf
