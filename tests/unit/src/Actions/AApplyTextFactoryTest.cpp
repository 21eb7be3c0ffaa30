// The text-factory action with real filter programs: the clipboard text through the filter and
// back, and every way it refuses, leaving the clipboard as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Actions/AApplyTextFactory.h"
#include "Carbon/Files.h"
#include "CFMethods/CFFunctions.h"
#include "XCAF/XClipboardHistory.h"
#include "desktop/sim/SimClipboard.h"
#include "support/ChildTaskTestSupport.h"
#include "support/EventLoopWaits.h"
#include "support/TemporaryHome.h"

namespace {

namespace fs = std::filesystem;

class AApplyTextFactoryTest : public ChildTaskTest {
 protected:
  void SetUp() override {
    ChildTaskTest::SetUp();
    PointXDGFoldersInto(mEnvironment, mRoot);
    auto clipboard = std::make_unique<qvdesktop::sim::SimClipboard>();
    mClipboard = clipboard.get();
    mPrevious = qvdesktop::SetCurrentClipboard(std::move(clipboard));
  }
  void TearDown() override {
    XClipboardHistory::StopWatching();
    qvdesktop::SetCurrentClipboard(std::move(mPrevious));
    ChildTaskTest::TearDown();
  }

  void CopyByOther(std::vector<qvdesktop::ClipboardTarget> inTargets) {
    mClipboard->CopyByOtherClient(std::move(inTargets));
    PumpFor(20);
    CheckClipboardChanged();
  }
  std::string ClipboardText() {
    CheckClipboardChanged();
    CFCS text(CopyCurrentClipboardText());
    return text.IsValid() ? XTestUTF8(text.Get()) : "(no text)";
  }
  std::unique_ptr<AApplyTextFactory> Factory(const std::string& inScript, fs::perms inMode = fs::perms::owner_all) {
    const std::string path = mRoot + "/factory";
    fs::remove(path);
    std::ofstream(path) << inScript;
    fs::permissions(path, inMode);
    auto action = std::make_unique<AApplyTextFactory>();
    FSRef ref;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
    action->SetFile(ref);
    return action;
  }
  bool Run(AApplyTextFactory& inAction, float inSeconds = 10.0f) {
    EXPECT_EQ(inAction.DoAction(), inSeconds);
    return PumpUntil([&] { return inAction.IsActionCompleted(); });
  }
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> found;
    const fs::path folder = mRoot + "/run/quorvane";
    if (fs::exists(folder))
      for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
    return found;
  }
  size_t LogLinesWith(const std::string& inPart) const {
    size_t count = 0;
    for (const std::string& line : LogMessages()) count += line.find(inPart) != std::string::npos;
    return count;
  }

  ScopedEnvironment mEnvironment;
  qvdesktop::sim::SimClipboard* mClipboard = nullptr;
  std::unique_ptr<qvdesktop::Clipboard> mPrevious;
};

TEST_F(AApplyTextFactoryTest, TheClipboardTextGoesThroughTheFilterAndComesBackAsPlainText) {
  CopyByOther({{"UTF8_STRING", "héllo wörld"}, {"text/html", "<b>héllo</b>"}});
  auto action = Factory("#!/bin/sh\ntr 'a-z' 'A-Z'\n");
  ASSERT_TRUE(Run(*action));
  EXPECT_EQ(ClipboardText(), "HéLLO WöRLD");
  // Plain text only now, and the text went through a private file that is gone.
  for (const qvdesktop::ClipboardTarget& target : mClipboard->Served()) EXPECT_NE(target.name, "text/html");
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(AApplyTextFactoryTest, RefusalsLeaveTheClipboardAsItWasAndSaySo) {
  const struct {
    const char* what;
    std::vector<qvdesktop::ClipboardTarget> clipboard;
    const char* factory;
    fs::perms mode;
    const char* reported;
  } cases[] = {
      {"the factory fails", {{"UTF8_STRING", "keep me"}}, "#!/bin/sh\necho partial\nexit 2\n", fs::perms::owner_all,
       "the factory failed"},
      {"an image", {{"image/png", QByteArray("\x89PNG\r\n", 6)}}, "#!/bin/sh\necho replaced\n", fs::perms::owner_all,
       "holds no text"},
      {"not executable", {{"UTF8_STRING", "keep me"}}, "#!/bin/sh\necho replaced\n", fs::perms::owner_read,
       "not executable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CopyByOther(c.clipboard);
    const std::string before = ClipboardText();
    auto action = Factory(c.factory, c.mode);
    ASSERT_TRUE(Run(*action));
    EXPECT_EQ(ClipboardText(), before);
    EXPECT_TRUE(mClipboard->Served().empty()) << "the engine took the clipboard";
    EXPECT_EQ(LogLinesWith(c.reported), 1u);
    EXPECT_TRUE(TemporaryFiles().empty());
  }
}

TEST_F(AApplyTextFactoryTest, AMissingFactoryChangesNothingAndSavesNothing) {
  CopyByOther({{"UTF8_STRING", "keep me"}});
  auto action = Factory("#!/bin/sh\necho replaced\n");
  fs::remove(mRoot + "/factory");
  ASSERT_TRUE(Run(*action, 0.0f));
  EXPECT_EQ(ClipboardText(), "keep me");
}

TEST_F(AApplyTextFactoryTest, TheStoredFormPrefersThePathAndReadsBackTheSame) {
  auto action = Factory("#!/bin/sh\ncat\n");
  CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
  CFStringRef path = static_cast<CFStringRef>(CFDictionaryGetValue(written.Get(), CFSTR("NewFile")));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(XTestUTF8(path), mRoot + "/factory");
  std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(written.Get()));
  auto* again = dynamic_cast<AApplyTextFactory*>(read.get());
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->GetFile(), nullptr);
  CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
  EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
  std::unique_ptr<HBaseAction> clone(action->Clone());
  EXPECT_TRUE(CFEqual(written.Get(), CFContainer<CFMutableDictionaryRef>(clone->CreateDictionary()).Get()));
}

}  // namespace
