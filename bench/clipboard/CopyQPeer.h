// CopyQ, the clipboard manager the clipboard benchmark compares the engine with, run as a black
// box from its Debian package: its own session in a throw-away home, so that neither the user's
// settings nor a CopyQ the user runs take part, driven only through its command line.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace qvbench {

class CopyQPeer {
 public:
  static constexpr const char* kProgram = "/usr/bin/copyq";

  CopyQPeer();
  // Ends the session ("copyq exit"), or the process when it does not go.
  ~CopyQPeer();
  CopyQPeer(const CopyQPeer&) = delete;
  CopyQPeer& operator=(const CopyQPeer&) = delete;

  static bool Installed();
  // Starts the server; false when it did not start or did not answer its command line in time.
  bool Start(int inTimeoutMs);
  // The text of item inRow of its history, through "copyq read"; nothing when it did not answer.
  std::optional<QString> ReadItem(int inRow);

 private:
  std::optional<QByteArray> Command(const QStringList& inArguments, int inTimeoutMs);

  QTemporaryDir mHome;
  QString mSession;
  QProcessEnvironment mEnvironment;
  QProcess mServer;
};

}  // namespace qvbench
