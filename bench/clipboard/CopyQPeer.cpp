#include "clipboard/CopyQPeer.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "support/PeerEnvironment.h"

namespace qvbench {

CopyQPeer::CopyQPeer() : mHome(QDir::tempPath() + "/qv-copyq-bench-XXXXXX") {
  mSession = QString("qvbench%1").arg(getpid());
  mEnvironment = PeerEnvironment(mHome.path());
  mServer.setProcessEnvironment(mEnvironment);
  mServer.setStandardOutputFile(QProcess::nullDevice());
  mServer.setStandardErrorFile(QProcess::nullDevice());
}

CopyQPeer::~CopyQPeer() {
  if (mServer.state() == QProcess::NotRunning) return;
  Command({"exit"}, 5000);
  if (!mServer.waitForFinished(5000)) {
    mServer.kill();
    mServer.waitForFinished(5000);
  }
}

bool CopyQPeer::Installed() { return QFileInfo(kProgram).isExecutable(); }

bool CopyQPeer::Start(int inTimeoutMs) {
  if (!mHome.isValid()) return false;
  mServer.start(kProgram, {"-s", mSession});
  if (!mServer.waitForStarted(inTimeoutMs)) return false;
  const QDeadlineTimer deadline(inTimeoutMs);
  while (!deadline.hasExpired() && mServer.state() == QProcess::Running) {
    if (Command({"count"}, 2000)) return true;
    QThread::msleep(50);
  }
  return false;
}

std::optional<QString> CopyQPeer::ReadItem(int inRow) {
  const std::optional<QByteArray> out = Command({"read", QString::number(inRow)}, 5000);
  if (!out) return std::nullopt;
  return QString::fromUtf8(*out);
}

std::optional<QByteArray> CopyQPeer::Command(const QStringList& inArguments, int inTimeoutMs) {
  QProcess command;
  command.setProcessEnvironment(mEnvironment);
  command.start(kProgram, QStringList{"-s", mSession} + inArguments);
  if (!command.waitForFinished(inTimeoutMs)) {
    command.kill();
    command.waitForFinished(1000);
    return std::nullopt;
  }
  if (command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0) return std::nullopt;
  return command.readAllStandardOutput();
}

}  // namespace qvbench
