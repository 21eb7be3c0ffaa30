// xclip as the clipboard's owner of one target, in the foreground so that the test ends it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qvdesktop::test {

class XclipOwner {
 public:
  XclipOwner(const QString& inTarget, const QByteArray& inBytes) {
    mProcess.start("xclip", {"-quiet", "-selection", "clipboard", "-t", inTarget, "-i"});
    EXPECT_TRUE(mProcess.waitForStarted(5000));
    mProcess.write(inBytes);
    mProcess.closeWriteChannel();
  }
  ~XclipOwner() {
    mProcess.kill();
    mProcess.waitForFinished(5000);
  }
  XclipOwner(const XclipOwner&) = delete;
  XclipOwner& operator=(const XclipOwner&) = delete;

  // xclip gives up the clipboard (and ends) once another client has taken it.
  bool Ended() { return mProcess.state() == QProcess::NotRunning; }

 private:
  QProcess mProcess;
};

}  // namespace qvdesktop::test
