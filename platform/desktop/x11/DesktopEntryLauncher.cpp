#include "desktop/x11/DesktopEntryLauncher.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include "desktop/ExecLine.h"
#include "desktop/ProcFs.h"
#include "desktop/SafeCall.h"

namespace qvdesktop::x11 {

LaunchResult LaunchDesktopEntry(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) {
  return LaunchExecLine(inEntry, inFilesOrUrls,
                        [](const std::vector<std::string>& inCommand, std::string& outError) -> std::optional<ProcessIdentity> {
                          QStringList arguments;
                          for (size_t i = 1; i < inCommand.size(); ++i) arguments << QString::fromStdString(inCommand[i]);
                          qint64 pid = 0;
                          if (!QProcess::startDetached(QString::fromStdString(inCommand.front()), arguments,
                                                       QDir::homePath(), &pid)) {
                            outError = "cannot start " + inCommand.front();
                            qCWarning(lcDesktop, "%s", outError.c_str());
                            return std::nullopt;
                          }
                          // A process that is gone again already keeps its pid as its only mark.
                          return ReadProcessIdentity(static_cast<int>(pid))
                              .value_or(ProcessIdentity{static_cast<int>(pid), 0});
                        });
}

}  // namespace qvdesktop::x11
