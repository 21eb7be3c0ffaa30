// The other process of the desktop tests of applications:
//   record       starts the running-applications list on the desktop and stops it (saving)
//   print        starts it and prints the recent applications' names, newest first
//   save-loop    starts it, prints "ready" and saves the recent applications until killed
//   editor-url   prints the editor's bundle path around this program, or "none"
//   open-editor  opens the editor around this program
#include <cstdio>
#include <cstring>

#include <QCoreApplication>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFURL.h"
#include "desktop/x11/InstallDefaultDesktop.h"
#include "Utility/ApplicationURLs.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XLogMessageHandler.h"
#include "XCAF/XRunningApplicationsList.h"

int main(int argc, char** argv) {
  XInstallLogMessageHandler();
  QCoreApplication app(argc, argv);
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "record") == 0 || std::strcmp(mode, "print") == 0 || std::strcmp(mode, "open-editor") == 0)
    qvdesktop::InstallDefaultDesktop();

  if (std::strcmp(mode, "record") == 0) {
    XRunningApplicationsList::Start();
    XRunningApplicationsList::Stop();
    return 0;
  }
  if (std::strcmp(mode, "print") == 0) {
    XRunningApplicationsList::Start();
    XApplicationList recent;
    XRunningApplicationsList::GetRecentApplications(recent, XRunningApplicationsList::kMaxRecentApplications, false);
    for (CFIndex i = 0; i < recent.GetCount(); ++i)
      std::printf("%s\n", QStringFromCFString(CFCS(recent[i].CopyName()).Get()).toUtf8().constData());
    return 0;
  }
  if (std::strcmp(mode, "save-loop") == 0) {
    XRunningApplicationsList::Start();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) XRunningApplicationsList::SaveRecentApplications();
  }
  if (std::strcmp(mode, "editor-url") == 0) {
    CFContainer<CFURLRef> editor(CopyEditorApplicationURL());
    CFCS path(editor.IsValid() ? CFURLCopyFileSystemPath(editor.Get(), kCFURLPOSIXPathStyle) : NULL);
    std::printf("%s\n", path.IsValid() ? QStringFromCFString(path.Get()).toUtf8().constData() : "none");
    return 0;
  }
  if (std::strcmp(mode, "open-editor") == 0) {
    OpenEditorApplication();
    return 0;
  }
  std::fprintf(stderr, "unknown mode\n");
  return 2;
}
