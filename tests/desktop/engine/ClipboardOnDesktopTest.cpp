// The engine's clipboard with real clients: what xclip copies the engine captures in each of its
// flavours (and serves back unchanged from a named clipboard), and what the engine puts on the
// clipboard xclip reads in every text target.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <memory>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CoreFoundation.h"
#include "XCAF/XNotificationCenter.h"
#include "support/DesktopTestSupport.h"
#include "support/EngineOnDesktopTestSupport.h"

namespace {

using namespace qvdesktop::test;

// xclip as the clipboard's owner, in the foreground so that the test ends it.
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
  // xclip gives up the clipboard (and ends) once another client has taken it.
  bool Ended() { return mProcess.state() == QProcess::NotRunning; }

 private:
  QProcess mProcess;
};

// What xclip reads from the clipboard's owner, without holding up the event loop the engine is
// none of (it is another process, but the test's waits run the loop all the same).
QByteArray XclipOut(const QString& inTarget) {
  QProcess reader;
  reader.start("xclip", {"-o", "-selection", "clipboard", "-t", inTarget});
  WaitUntil([&] { return reader.state() == QProcess::NotRunning; }, 15000);
  return reader.readAllStandardOutput();
}

QByteArray SmallPNG() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

CFDictionaryRef NewAction(CFStringRef inType, CFStringRef inKey = NULL, CFStringRef inValue = NULL) {
  CFMutableDictionaryRef action = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(action, CFSTR("MacroActionType"), inType);
  CFDictionarySetValue(action, CFSTR("IsActive"), kCFBooleanTrue);
  // No "Name": the reference falls back to the default named clipboard.
  if (inKey) CFDictionarySetValue(action, inKey, inValue);
  return action;
}

// Runs the actions in the engine, as the editor's "try now" does.
void RunInEngine(std::initializer_list<CFDictionaryRef> inActions) {
  CFMutableArrayRef actions = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFDictionaryRef action : inActions) {
    CFArrayAppendValue(actions, action);
    CFRelease(action);
  }
  const void* keys[] = {CFSTR("Actions")};
  const void* values[] = {actions};
  CFContainer<CFDictionaryRef> userInfo(CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1,
                                                           &kCFTypeDictionaryKeyCallBacks,
                                                           &kCFTypeDictionaryValueCallBacks));
  CFRelease(actions);
  XNotificationCenter::PostNotification(CFSTR("ZX_DoExecuteActions"), userInfo.Get(), true);
}

using ClipboardOnDesktop = EngineOnDesktop;

TEST_F(ClipboardOnDesktop, WhatXclipCopiesIsCapturedInItsFlavourAndServedBackUnchanged) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  const struct {
    const char* target;
    QByteArray bytes;
  } cases[] = {
      {"UTF8_STRING", QByteArray("copied text \xE2\x82\xAC")},
      {"text/html", QByteArray("<p>copied <b>html</b></p>")},
      {"image/png", SmallPNG()},
  };
  for (const auto& c : cases) {
    {
      XclipOwner owner(c.target, c.bytes);
      RunFor(300);
      // The current clipboard goes into the default named clipboard.
      RunInEngine({NewAction(CFSTR("SaveClipboardToNamedClipboard"))});
      RunFor(500);
    }
    {
      // Something else on the clipboard, then the named clipboard back on it.
      XclipOwner other("UTF8_STRING", "in between");
      RunFor(300);
      RunInEngine({NewAction(CFSTR("SetClipboardToNamedClipboard"))});
      ASSERT_TRUE(WaitUntil([&] { return other.Ended(); })) << c.target;
    }
    EXPECT_TRUE(XclipOut("TARGETS").contains(c.target)) << c.target;
    const QByteArray back = XclipOut(c.target);
    EXPECT_EQ(back.size(), c.bytes.size()) << c.target;
    EXPECT_TRUE(back == c.bytes) << c.target;
  }
}

TEST_F(ClipboardOnDesktop, WhatTheEngineSetsXclipReadsInEveryTextTarget) {
  auto engine = Start();
  ASSERT_TRUE(WaitForLogLine("Engine Started"));
  XclipOwner owner("UTF8_STRING", "shout caf\xC3\xA9");
  RunFor(300);
  RunInEngine({NewAction(CFSTR("FilterClipboard"), CFSTR("Action"), CFSTR("Uppercase"))});
  ASSERT_TRUE(WaitUntil([&] { return owner.Ended(); }));
  const QByteArray upper("SHOUT CAF\xC3\x89");
  EXPECT_EQ(XclipOut("UTF8_STRING"), upper);
  EXPECT_EQ(XclipOut("text/plain;charset=utf-8"), upper);
  EXPECT_EQ(XclipOut("text/plain"), upper);
  EXPECT_EQ(XclipOut("STRING"), QByteArray("SHOUT CAF\xC9"));  // Latin-1
  const QByteArray targets = XclipOut("TARGETS");
  for (const char* name : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING"}) EXPECT_TRUE(targets.contains(name)) << name;
}

}  // namespace
