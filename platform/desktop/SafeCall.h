// Calls into code outside the layer (observers, completion handlers) never let an exception
// escape into the event loop: it is logged and dropped.
#pragma once

#include <QLoggingCategory>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

namespace qvdesktop {

template <class F>
void SafeCall(const char* inWhat, F&& inCall) {
  try {
    inCall();
  } catch (const std::exception& e) {
    qCWarning(lcDesktop, "%s threw: %s", inWhat, e.what());
  } catch (int code) {
    qCWarning(lcDesktop, "%s threw %d", inWhat, code);
  } catch (...) {
    qCWarning(lcDesktop, "%s threw an unknown exception", inWhat);
  }
}

}  // namespace qvdesktop
