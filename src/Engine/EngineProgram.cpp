#include "Engine/EngineProgram.h"

#include <stdlib.h>

#include <QApplication>
#include <cstring>
#include <memory>

#include "Engine/EngineModuleRegistrations.h"
#include "Engine/ZXEngineAppDelegate.h"
#include "SystemServices/EngineService.h"
#include "SystemServices/TerminationSignals.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XLogMessageHandler.h"
#include "desktop/Desktop.h"
#include "desktop/Clipboard.h"
#include "desktop/x11/InstallDefaultDesktop.h"

namespace {

bool HasArgument(int argc, char** argv, const char* inArgument) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], inArgument) == 0) return true;
  return false;
}

}  // namespace

int RunEngineProgram(int argc, char** argv, const std::function<void()>& inAfterStart) {
  unsetenv("SHLVL");
  // Every system this builds for is recent enough: there is no version to refuse.
  XInstallLogMessageHandler();
  const bool isLoginItem = HasArgument(argc, argv, "--login-item");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  // The modules that lower ones must reach make themselves known to them before anything runs.
  RegisterEngineModules();

  const qvdesktop::DesktopAvailability desktop = qvdesktop::InstallDefaultDesktop();
  if (!desktop.available)
    XLog("always", CFSTR("Engine has no desktop to work on: %s"), desktop.reason.c_str());

  auto delegate = std::make_unique<ZXEngineAppDelegate>(isLoginItem);
  qvservices::WatchTerminationSignals([&delegate](int) { delegate->RequestTermination(); });
  if (!delegate->applicationDidFinishLaunching()) return 1;
  if (inAfterStart) inAfterStart();
  const int status = QApplication::exec();
  // The hot keys go with the display connection; the bus name goes only after them, so that the
  // engine that waits for the name finds the keys free; the delegate's answers go last.
  qvdesktop::SetCurrentDesktop(nullptr);
  qvdesktop::SetCurrentClipboard(nullptr);
  qvservices::ReleaseEngineName();
  delegate.reset();
  return status;
}
