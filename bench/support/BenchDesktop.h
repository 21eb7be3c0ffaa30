// The test desktop's X display for a benchmark program, or a line saying how to run it there.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/Desktop.h"
#include "desktop/x11/X11Desktop.h"

namespace qvbench {

// nullptr after the line on standard error when no X display answers.
inline std::unique_ptr<qvdesktop::x11::X11Desktop> ConnectBenchDesktop(const char* inBench) {
  std::string error;
  std::unique_ptr<qvdesktop::x11::X11Desktop> desktop = qvdesktop::x11::X11Desktop::Connect("", error);
  if (!desktop)
    std::fprintf(stderr, "%s needs an X display (run it through scripts/with-desktop): %s\n", inBench, error.c_str());
  return desktop;
}

// The same, made the current desktop; false when there is none.
inline bool UseBenchDesktop(const char* inBench) {
  std::unique_ptr<qvdesktop::x11::X11Desktop> desktop = ConnectBenchDesktop(inBench);
  if (!desktop) return false;
  qvdesktop::SetCurrentDesktop(std::move(desktop));
  return true;
}

}  // namespace qvbench
