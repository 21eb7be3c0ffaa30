#include "DesktopEntryLauncher.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include "ExecLine.h"
#include "ProcFs.h"
#include "SafeCall.h"

namespace qvdesktop::x11 {

LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) {
  LaunchResult result;
  ExecCommands commands = ExpandExecLine(inEntry, inFilesOrUrls);
  if (!commands.ok) {
    result.error = inEntry.id + ": " + commands.error;
    return result;
  }
  for (const auto& command : commands.commands) {
    QStringList arguments;
    for (size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(command.front()), arguments, QDir::homePath(), &pid)) {
      result.error = inEntry.id + ": cannot start " + command.front();
      qCWarning(lcDesktop, "%s", result.error.c_str());
      continue;
    }
    if (auto identity = ReadProcessIdentity(static_cast<int>(pid)))
      result.processes.push_back(*identity);
    else
      result.processes.push_back(ProcessIdentity{static_cast<int>(pid), 0});  // already gone again
  }
  result.ok = !result.processes.empty();
  return result;
}

}  // namespace qvdesktop::x11
