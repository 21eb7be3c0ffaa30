// AutoKey (its Debian package autokey-gtk) as the benchmark's peer, run as a black box: a home
// of its own whose configuration holds one folder with one script bound to an abbreviation,
// triggered as soon as the abbreviation is typed, the typed text left alone. The script's first
// statement writes a line feed to a named pipe (the moment it started); then it runs a shell
// command line.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace qvbench {

class AutoKeyPeer {
 public:
  AutoKeyPeer();
  // Stops AutoKey when it is still running.
  ~AutoKeyPeer();
  AutoKeyPeer(const AutoKeyPeer&) = delete;
  AutoKeyPeer& operator=(const AutoKeyPeer&) = delete;

  static bool Installed();
  // Writes the configuration, then starts AutoKey on the current display; false when the home or
  // the configuration could not be written or the program did not start. Whether it listens yet
  // is only known once a typed abbreviation has run the command.
  bool Start(const QString& inAbbreviation, const QString& inStartedPipe, const QString& inCommandLine);
  bool IsRunning() const { return mProcess.state() == QProcess::Running; }
  // The end of what AutoKey printed, for a report when it ran nothing.
  QString OutputTail() const;

 private:
  bool WriteConfiguration(const QString& inAbbreviation, const QString& inStartedPipe,
                          const QString& inCommandLine) const;

  static constexpr const char* kProgram = "/usr/bin/autokey-gtk";
  QTemporaryDir mHome;
  QProcessEnvironment mEnvironment;
  QProcess mProcess;
};

}  // namespace qvbench
