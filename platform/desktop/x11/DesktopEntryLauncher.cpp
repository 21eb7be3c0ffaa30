#include "desktop/x11/DesktopEntryLauncher.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "desktop/ExecLine.h"
#include "desktop/ProcFs.h"
#include "desktop/x11/StartupNotification.h"

namespace qvdesktop::x11 {

namespace {

constexpr char kStartupIdVariable[] = "DESKTOP_STARTUP_ID";

std::optional<ProcessIdentity> StartDetached(const DesktopEntry& inEntry, const std::vector<std::string>& inCommand,
                                             StartupNotifier* inNotifier, std::string& outError) {
  QProcess process;
  process.setProgram(QString::fromStdString(inCommand.front()));
  QStringList arguments;
  for (size_t i = 1; i < inCommand.size(); ++i) arguments << QString::fromStdString(inCommand[i]);
  process.setArguments(arguments);
  process.setWorkingDirectory(QDir::homePath());
  // Our own startup id, when we were started with one, is no id of theirs.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(kStartupIdVariable);
  std::string startupId;
  if (inNotifier) {
    startupId = inNotifier->NewStartupId();
    environment.insert(kStartupIdVariable, QString::fromStdString(startupId));
    inNotifier->AnnounceLaunch(startupId, inEntry, inCommand.front());
  }
  process.setProcessEnvironment(environment);
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    outError = "cannot start " + inCommand.front() + ": " + process.errorString().toStdString();
    if (inNotifier) inNotifier->CancelLaunch(startupId);
    return std::nullopt;
  }
  // A process that is gone again already keeps its pid as its only mark.
  return ReadProcessIdentity(static_cast<int>(pid)).value_or(ProcessIdentity{static_cast<int>(pid), 0});
}

}  // namespace

LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) {
  return LaunchDesktopEntry(inEntry, inFilesOrUrls, nullptr);
}

LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls,
                                StartupNotifier* inNotifier) {
  return LaunchExecLine(inEntry, inFilesOrUrls, [&](const std::vector<std::string>& inCommand, std::string& outError) {
    return StartDetached(inEntry, inCommand, inNotifier, outError);
  });
}

}  // namespace qvdesktop::x11
