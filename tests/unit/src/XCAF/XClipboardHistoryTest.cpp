// The current-clipboard watcher on the in-memory clipboard: its change count follows the
// desktop's change reports, the contents are read once per change, and the engine's own writes
// count at the next check.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XNotificationCenter.h"
#include "support/SimClipboardTestSupport.h"

namespace {

class CountingObserver : public XNotificationCenter {
 public:
  CountingObserver() { AddObserver(CFSTR("ZX_ClipboardHistoryChanged")); }
  void HandleNotification(CFStringRef, CFDictionaryRef) override { ++mCount; }
  int mCount = 0;
};

QString Text(CFStringRef inText) {
  CFCS owned(inText);
  return owned.IsNull() ? QStringLiteral("(null)") : QStringFromCFString(owned.Get());
}

class XClipboardHistoryTest : public SimClipboardTest {
 protected:
  size_t LogLinesWith(const std::string& inPart) const {
    size_t count = 0;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) ++count;
    return count;
  }
};

TEST_F(XClipboardHistoryTest, StartingCountsOneChangeAndEveryCopyElsewhereCountsOneMore) {
  CountingObserver observer;
  const UInt64 before = XClipboardHistory::GetChangeCount();
  XClipboardHistory::StartWatching();
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 1);
  XClipboardHistory::StartWatching();  // already watching: nothing new
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(observer.mCount, 1);

  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "elsewhere")});
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 1);  // the server has not told yet
  Settle();
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 2);
  // With the clipboard at rest nothing more is counted, however long it rests.
  mClock->Advance(10.0);
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(observer.mCount, 2);

  // Stopped: changes go unseen, the count stays; a reader starts watching again.
  XClipboardHistory::StopWatching();
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "unseen")});
  Settle();
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 2);
  EXPECT_EQ(Text(XClipboardHistory::Get(0)->CopyText()), "unseen");
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 3);
}

TEST_F(XClipboardHistoryTest, TheEnginesOwnWriteCountsAtTheNextCheck) {
  XClipboardHistory::StartWatching();
  const UInt64 before = XClipboardHistory::GetChangeCount();
  SetCurrentClipboard(XClipboardDataSet(CFSTR("from the engine")));
  CheckClipboardChanged();
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 1);
  Settle();  // the server's report of the same change adds nothing
  CheckClipboardChanged();
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), before + 1);
  EXPECT_EQ(Text(XClipboardHistory::Get(0)->CopyText()), "from the engine");
}

TEST_F(XClipboardHistoryTest, TheCurrentEntryIsReadOncePerChangeAndCopiesAreIndependent) {
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "first")});
  Settle();
  XClipboardDataSet* entry = XClipboardHistory::Get(0);
  const int reads = mClipboard->ReadCount();
  EXPECT_EQ(XClipboardHistory::Get(0), entry);
  EXPECT_EQ(XClipboardHistory::Count(), 1);
  EXPECT_EQ(mClipboard->ReadCount(), reads);

  XClipboardDataSet* copy = XClipboardHistory::Copy(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetDigest(), entry->GetDigest());
  delete copy;
  EXPECT_EQ(Text(XClipboardHistory::Get(0)->CopyText()), "first");

  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "second")});
  Settle();
  EXPECT_EQ(Text(XClipboardHistory::Get(0)->CopyText()), "second");
  EXPECT_GT(mClipboard->ReadCount(), reads);
}

TEST_F(XClipboardHistoryTest, OnlyEntryZeroExists) {
  for (CFIndex index : {CFIndex(1), CFIndex(-1)}) {
    EXPECT_EQ(XClipboardHistory::Get(index), nullptr);
    EXPECT_EQ(XClipboardHistory::Copy(index), nullptr);
  }
  EXPECT_EQ(LogLinesWith("0 <= index && index < Count()"), 4u);
}

TEST_F(XClipboardHistoryTest, WithoutAClipboardReadsAreEmptyAndWritesAreDropped) {
  std::unique_ptr<qvdesktop::Clipboard> sim = qvdesktop::SetCurrentClipboard(nullptr);
  XClipboardHistory::StopWatching();
  ASSERT_NE(XClipboardHistory::Get(0), nullptr);
  EXPECT_EQ(XClipboardHistory::Get(0)->GetFlavorCount(), 0);
  SetCurrentClipboard(XClipboardDataSet(CFSTR("nowhere")));
  EXPECT_GT(LogLinesWith("PasteboardCreate"), 0u);
  qvdesktop::SetCurrentClipboard(std::move(sim));
}

TEST_F(XClipboardHistoryTest, TheTextEntryPointsSetAndReadPlainText) {
  EXPECT_TRUE(SetCurrentClipboardText(CFSTR("typed")));
  EXPECT_EQ(Served("UTF8_STRING"), "typed");
  EXPECT_EQ(GetClipboardServedCount(), 0u);
  ASSERT_TRUE(mClipboard->FetchByOtherClient("UTF8_STRING"));
  EXPECT_EQ(GetClipboardServedCount(), 1u);
  EXPECT_EQ(Text(CopyCurrentClipboardText()), "typed");

  mClipboard->CopyByOtherClient({Target("image/png", "png")});
  Settle();
  EXPECT_EQ(Text(CopyCurrentClipboardText()), "(null)");
  EXPECT_EQ(GetClipboardServedCount(), 0u);
}

TEST_F(XClipboardHistoryTest, StoppingWhileTheEngineOwnsTheClipboardHandsItToAClipboardManager) {
  XClipboardHistory::StartWatching();
  mClipboard->SetManagerRunning(true);
  SetCurrentClipboard(XClipboardDataSet(CFSTR("keep me")));
  XClipboardHistory::StopWatching();
  ASSERT_FALSE(mClipboard->ManagerContents().empty());
  bool found = false;
  for (const auto& target : mClipboard->ManagerContents())
    if (target.name == "UTF8_STRING") found = target.bytes == "keep me";
  EXPECT_TRUE(found);

  // Another program's clipboard is none of the engine's business.
  mClipboard->SetManagerRunning(true);
  XClipboardHistory::StartWatching();
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "theirs")});
  Settle();
  const size_t handedBefore = mClipboard->ManagerContents().size();
  XClipboardHistory::StopWatching();
  EXPECT_EQ(mClipboard->ManagerContents().size(), handedBefore);
}

TEST_F(XClipboardHistoryTest, TheClipboardDelayDefaultsToAFifthOfASecond) {
  EXPECT_FLOAT_EQ(GetClipboardDelay(), 0.2f);
}

}  // namespace
