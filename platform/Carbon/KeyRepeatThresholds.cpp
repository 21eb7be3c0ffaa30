#include "Carbon/KeyRepeatThresholds.h"

#include "desktop/Desktop.h"

namespace {

constexpr double kTicksPerSecond = 60.0;

// A server that reports no repeat (or no desktop at all) gets the X server's own defaults,
// 660 ms and 25 per second, so that a held key still repeats at a sane pace.
constexpr double kFallbackDelaySeconds = 0.66;
constexpr double kFallbackIntervalSeconds = 0.04;

qvdesktop::KeyRepeat CurrentRepeat() {
  qvdesktop::KeyRepeat repeat{kFallbackDelaySeconds, kFallbackIntervalSeconds};
  if (qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop()) {
    const qvdesktop::KeyRepeat reported = desktop->GetKeyboard().Repeat();
    if (reported.delay > 0) repeat.delay = reported.delay;
    if (reported.interval > 0) repeat.interval = reported.interval;
  }
  return repeat;
}

}  // namespace

double LMGetKeyThresh() { return CurrentRepeat().delay * kTicksPerSecond; }

double LMGetKeyRepThresh() { return CurrentRepeat().interval * kTicksPerSecond; }
