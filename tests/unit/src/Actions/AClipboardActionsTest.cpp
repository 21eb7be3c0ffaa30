// The clipboard actions: their dictionary forms and titles, the switcher actions' registered
// window, cutting, copying and pasting through a named clipboard with its waits, saving and
// setting named clipboards, the past clipboard, and setting the clipboard to a text with tokens.
#include <gtest/gtest.h>

#include <memory>

#include "Actions/AClipboardSwitcher.h"
#include "Actions/ANamedClipboardActions.h"
#include "Actions/ASetClipboardToText.h"
#include "Actions/DisplayScriptResults.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "desktop/sim/SimClipboard.h"
#include "support/SimulatedKeyboardTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

QString Text(CFStringRef inText) {
  CFCS owned(inText);
  return owned.IsNull() ? QStringLiteral("(null)") : QStringFromCFString(owned.Get());
}

CFMutableDictionaryRef NewDictionary() {
  return CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

class AClipboardActionsTest : public SimulatedKeyboardTest {
 protected:
  void SetUp() override {
    SimulatedKeyboardTest::SetUp();
    auto clipboard = std::make_unique<qvdesktop::sim::SimClipboard>();
    mClipboard = clipboard.get();
    mPreviousClipboard = qvdesktop::SetCurrentClipboard(std::move(clipboard));
    mDomain = std::make_unique<CSClipboardDomain>();
    mDomain->Append(CSClipboardDataSet(CFSTR("Notes"), XClipboardDataSet(CFSTR("from notes")), CFSTR("uid-notes")), NULL);
    mSim->Log().Clear();
  }
  void TearDown() override {
    SetClipboardSwitcherPresenter({});
    ScriptResults::CloseAllForTesting();
    mDomain.reset();
    XClipboardHistory::StopWatching();
    qvdesktop::SetCurrentClipboard(std::move(mPreviousClipboard));
    SimulatedKeyboardTest::TearDown();
  }

  std::string ServedText() const {
    for (const auto& target : mClipboard->Served())
      if (target.name == "UTF8_STRING") return target.bytes.toStdString();
    return "(none)";
  }
  // Polls the action as the execution manager does, at each step of the clock.
  double SecondsUntilComplete(HBaseAction& ioAction, double inLimit = 2.0) {
    const double start = mClock->Now();
    while (!ioAction.IsActionCompleted()) {
      if (mClock->Now() - start > inLimit) return -1;
      Settle(0.01);
    }
    return mClock->Now() - start;
  }
  CSClipboardDataSet* Notes() { return mDomain->FindByUID(CFSTR("uid-notes")); }

  qvdesktop::sim::SimClipboard* mClipboard = nullptr;
  std::unique_ptr<qvdesktop::Clipboard> mPreviousClipboard;
  std::unique_ptr<CSClipboardDomain> mDomain;
};

TEST_F(AClipboardActionsTest, EachTypeMakesItsClassAndItsDictionaryFormRoundTrips) {
  const struct {
    SInt32 type;
    const char* key;
    CFTypeRef value;
  } cases[] = {
      {hkaClipboardSwitcherCut, NULL, NULL},
      {hkaClipboardSwitcherCopy, NULL, NULL},
      {hkaClipboardSwitcherPaste, NULL, NULL},
      {hkaClipboardHistorySwitcher, NULL, NULL},
      {hkaClipboardSwitcherMacroAction, "Action", CFSTR("Copy")},
      {hkaSetClipboardToPastClipboard, "Past", NULL},
      {hkaSetClipboardToNamedClipboard, "Name", CFSTR("uid-notes")},
      {hkaSaveClipboardToNamedClipboard, "Name", CFSTR("uid-notes")},
      {hkaFilterClipboard, "Action", CFSTR("Wrap")},
  };
  for (const auto& c : cases) {
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateActionOfType(c.type));
    EXPECT_EQ(action->GetActionType(), c.type);
    CFContainer<CFMutableDictionaryRef> form(action->CreateDictionary());
    CFCS key(c.key ? CFStringCreateWithCString(NULL, c.key, kCFStringEncodingUTF8) : NULL);
    if (c.key && c.value) CFDictionarySetValue(form.Get(), key.Get(), c.value);
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(form.Get()));
    ASSERT_TRUE(read) << c.type;
    EXPECT_EQ(read->GetActionType(), c.type);
    CFContainer<CFMutableDictionaryRef> again(read->CreateDictionary());
    if (c.key && c.value) {
      CFTypeRef stored = CFDictionaryGetValue(again.Get(), CFSTR("Action"));
      if (!stored) stored = CFDictionaryGetValue(again.Get(), CFSTR("Name"));
      EXPECT_TRUE(stored && CFEqual(stored, c.value)) << c.type;
    }
    std::unique_ptr<HBaseAction> clone(read->Clone());
    EXPECT_EQ(clone->GetActionType(), c.type);
  }
  // A switcher's new action is a paste switcher, whatever the kind it is asked of.
  AClipboardSwitcher cut(AClipboardSwitcher::kCut);
  std::unique_ptr<HBaseAction> fresh(cut.CreateNew());
  EXPECT_EQ(fresh->GetActionType(), hkaClipboardSwitcherPaste);
}

TEST_F(AClipboardActionsTest, ReferencesAndOperationsReadBackWithTheirFallbacks) {
  const struct {
    CFTypeRef action;
    CFTypeRef name;
    UInt32 operation;
    const char* uid;  // "default" for the default clipboard's
  } cases[] = {
      {CFSTR("Cut"), CFSTR("uid-notes"), AClipboardSwitcherMacroAction::kCut, "uid-notes"},
      {CFSTR("Copy"), CFSTR("deleted long ago"), AClipboardSwitcherMacroAction::kCopy, "default"},
      {CFSTR("Scribble"), NULL, AClipboardSwitcherMacroAction::kPaste, "default"},
      {kCFBooleanTrue, CFSTR("uid-notes"), AClipboardSwitcherMacroAction::kPaste, "uid-notes"},
  };
  const QString defaultUID = QStringFromCFString(mDomain->GetAt(0)->GetUID());
  for (const auto& c : cases) {
    CFContainer<CFMutableDictionaryRef> form(NewDictionary());
    CFDictionarySetValue(form.Get(), CFSTR("Action"), c.action);
    if (c.name) CFDictionarySetValue(form.Get(), CFSTR("Name"), c.name);
    AClipboardSwitcherMacroAction action;
    action.LoadFromDictionary(form.Get());
    EXPECT_EQ(action.GetOperation(), c.operation);
    EXPECT_EQ(QStringFromCFString(action.GetReference().GetUID()),
              std::string(c.uid) == "default" ? defaultUID : QString(c.uid));
  }
  // Titles name the clipboard by its current name.
  AClipboardSwitcherMacroAction copy;
  copy.SetOperation(AClipboardSwitcherMacroAction::kCopy);
  copy.GetReference().SetUID(CFSTR("uid-notes"));
  EXPECT_TRUE(Text(copy.GetTitle()).contains("Notes"));
  ASetClipboardToPastClipboard past;
  CFContainer<CFMutableDictionaryRef> empty(NewDictionary());
  past.LoadFromDictionary(empty.Get());
  EXPECT_EQ(past.GetPast(), 1);
  EXPECT_TRUE(Text(past.GetTitle()).contains("1"));
}

TEST_F(AClipboardActionsTest, TheSwitcherActionsOpenTheRegisteredWindowForTheirKind) {
  std::vector<UInt32> shown;
  std::unique_ptr<HBaseAction> paste(HBaseAction::CreateActionOfType(hkaClipboardSwitcherPaste));
  EXPECT_EQ(paste->DoAction(), 10.0f);  // nothing registered: nothing opens
  SetClipboardSwitcherPresenter([&](UInt32 inKind) { shown.push_back(inKind); });
  for (SInt32 type : {hkaClipboardSwitcherCut, hkaClipboardSwitcherCopy, hkaClipboardSwitcherPaste}) {
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateActionOfType(type));
    EXPECT_EQ(action->DoAction(), 10.0f);
  }
  EXPECT_EQ(shown, (std::vector<UInt32>{0, 1, 2}));
  AClipboardHistorySwitcher history;
  EXPECT_EQ(history.DoAction(), 0.0f);
}

TEST_F(AClipboardActionsTest, ACopyThroughANamedClipboardTakesTheClipboardOnlyAfterTwiceTheDelay) {
  AClipboardSwitcherMacroAction copy;
  copy.SetOperation(AClipboardSwitcherMacroAction::kCopy);
  copy.GetReference().SetUID(CFSTR("uid-notes"));
  EXPECT_EQ(copy.DoAction(), 0.0f);
  EXPECT_EQ(Posted(), (Strings{"key 59 down", "key 8 down", "key 8 up", "key 59 up"}));  // Control+C
  // The front application copies a moment later.
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "copied"}});
  Settle(0.3);
  EXPECT_FALSE(copy.IsActionCompleted());
  EXPECT_EQ(Text(Notes()->CopyText()), "from notes");
  Settle(0.11);
  EXPECT_TRUE(copy.IsActionCompleted());
  EXPECT_EQ(Text(Notes()->CopyText()), "copied");
}

TEST_F(AClipboardActionsTest, ACopyThroughANamedClipboardTakesOnlyAClipboardThatChangedAfterTheKey) {
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "there before"}});
  Settle();
  // The application copies late: the action waits past twice the delay and takes the copy.
  AClipboardSwitcherMacroAction copy;
  copy.SetOperation(AClipboardSwitcherMacroAction::kCopy);
  copy.GetReference().SetUID(CFSTR("uid-notes"));
  copy.DoAction();
  Settle(1.0);
  EXPECT_FALSE(copy.IsActionCompleted());
  EXPECT_EQ(Text(Notes()->CopyText()), "from notes");
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "late copy"}});
  Settle();
  EXPECT_TRUE(copy.IsActionCompleted());
  EXPECT_EQ(Text(Notes()->CopyText()), "late copy");

  // Nothing is ever copied: the clipboard from before the key is not taken, and the action
  // gives up a few seconds after twice the delay, well inside its time-out.
  copy.DoAction();
  const double waited = SecondsUntilComplete(copy, 10.0);
  EXPECT_GT(waited, 4.4);
  EXPECT_LT(waited, 4.5);
  EXPECT_LT(waited, copy.TimeoutSeconds());
  EXPECT_EQ(Text(Notes()->CopyText()), "late copy");
  EXPECT_EQ(LogLinesWith("the clipboard did not change").size(), 1u);
}

TEST_F(AClipboardActionsTest, APasteThroughANamedClipboardWaitsTheDelayTwice) {
  AClipboardSwitcherMacroAction paste;
  paste.GetReference().SetUID(CFSTR("uid-notes"));
  EXPECT_EQ(paste.DoAction(), 20.0f);
  EXPECT_EQ(ServedText(), "from notes");
  EXPECT_EQ(Posted(), (Strings{"key 59 down", "key 9 down", "key 9 up", "key 59 up"}));  // Control+V
  const double waited = SecondsUntilComplete(paste);
  EXPECT_GT(waited, 0.4);
  EXPECT_LT(waited, 0.45);

  // A clipboard deleted since: nothing is posted, the action completes at once.
  mDomain->RemoveAt(mDomain->IndexOf(Notes()));
  mSim->Log().Clear();
  EXPECT_EQ(paste.DoAction(), 0.0f);
  EXPECT_TRUE(paste.IsActionCompleted());
  EXPECT_TRUE(Posted().empty());
}

TEST_F(AClipboardActionsTest, SavingAndSettingNamedClipboardsAndThePastClipboard) {
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "current"}});
  Settle();
  ASaveClipboardToNamedClipboard save;
  save.GetReference().SetUID(CFSTR("uid-notes"));
  EXPECT_EQ(save.DoAction(), 20.0f);
  EXPECT_EQ(Text(Notes()->CopyText()), "current");

  mDomain->GetAt(0)->SetData(XClipboardDataSet(CFSTR("default contents")));
  ASetClipboardToNamedClipboard set;
  set.GetReference().SetUID(mDomain->GetAt(0)->GetUID());
  EXPECT_EQ(set.DoAction(), 20.0f);
  EXPECT_EQ(ServedText(), "default contents");

  for (ANamedClipboardReference* reference : {&save.GetReference(), &set.GetReference()}) reference->SetUID(CFSTR("gone"));
  EXPECT_EQ(save.DoAction(), 0.0f);
  EXPECT_EQ(set.DoAction(), 0.0f);

  // The history holds the current clipboard only: any number from 0 up puts it back.
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "again"}});
  Settle();
  ASetClipboardToPastClipboard past;
  past.SetPast(5);
  EXPECT_EQ(past.DoAction(), 20.0f);
  EXPECT_TRUE(mClipboard->OwnedBySelf());
  EXPECT_EQ(ServedText(), "again");
  past.SetPast(-1);
  EXPECT_EQ(past.DoAction(), 0.0f);
}

TEST_F(AClipboardActionsTest, SetClipboardToTextReadsItsKeysWithDefaultsAndWritesThemBackExactly) {
  CFCS tokens(CFStringCreateWithCString(NULL, "Dear %UserName%,\r\n", kCFStringEncodingUTF8));
  CFContainer<CFNumberRef> number(CreateIntNumber(7));
  const struct {
    CFTypeRef text;          // NULL: absent
    CFTypeRef justDisplay;   // NULL: absent
    const char* readText;
    bool readJustDisplay;
  } cases[] = {
      {tokens.Get(), kCFBooleanTrue, "Dear %UserName%,\r\n", true},
      {CFSTR("plain"), kCFBooleanFalse, "plain", false},
      {NULL, NULL, "", false},
      {number.Get(), CFSTR("yes"), "", false},  // wrong types count as absent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readText);
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf(
        {{"MacroActionType", CFSTR("SetClipboardToText")}, {"IsActive", kCFBooleanTrue}, {"IsDisclosed", kCFBooleanFalse}}));
    if (c.text) CFDictionarySetValue(stored.Get(), CFSTR("Text"), c.text);
    if (c.justDisplay) CFDictionarySetValue(stored.Get(), CFSTR("JustDisplay"), c.justDisplay);
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    auto* action = dynamic_cast<ASetClipboardToText*>(read.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetActionType(), hkaSetClipboardToText);
    EXPECT_EQ(Text(CFStringCreateCopy(NULL, action->GetText())), QString::fromUtf8(c.readText));
    EXPECT_EQ(action->GetJustDisplay(), c.readJustDisplay);
    // Every key is written: a complete form comes back as it was, the clone's too.
    std::unique_ptr<HBaseAction> clone(action->Clone());
    CFContainer<CFMutableDictionaryRef> expected(CreateDictionaryOf(
        {{"MacroActionType", CFSTR("SetClipboardToText")}, {"IsActive", kCFBooleanTrue}, {"IsDisclosed", kCFBooleanFalse},
         {"JustDisplay", c.readJustDisplay ? kCFBooleanTrue : kCFBooleanFalse}}));
    CFCS readText(CFStringCreateWithCString(NULL, c.readText, kCFStringEncodingUTF8));
    CFDictionarySetValue(expected.Get(), CFSTR("Text"), readText.Get());
    for (HBaseAction* written : {read.get(), clone.get()}) {
      CFContainer<CFMutableDictionaryRef> form(written->CreateDictionary());
      EXPECT_TRUE(CFEqual(form.Get(), expected.Get()));
    }
  }
  // A new action: empty text, setting the clipboard.
  std::unique_ptr<HBaseAction> fresh(HBaseAction::CreateActionOfType(hkaSetClipboardToText));
  auto* blank = dynamic_cast<ASetClipboardToText*>(fresh.get());
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(CFStringGetLength(blank->GetText()), 0);
  EXPECT_FALSE(blank->GetJustDisplay());
}

TEST_F(AClipboardActionsTest, SetClipboardToTextTitlesSummariseTheStoredText) {
  const QString fifty = QString(50, 'a');
  const struct {
    QString text;
    QString title;
  } cases[] = {
      {"%UserName%", QString::fromUtf8("Set Clipboard to “%UserName%”")},  // tokens as stored
      {fifty, QString::fromUtf8("Set Clipboard to “") + fifty + QString::fromUtf8("”")},
      {fifty + "bcdefghijk", QString::fromUtf8("Set Clipboard to “") + fifty + QString::fromUtf8("…”")},
      {"ab\ncdef", QString::fromUtf8("Set Clipboard to “ab…”")},
      {"ab\rc", QString::fromUtf8("Set Clipboard to “ab…”")},
      {"\nrest", QString::fromUtf8("Set Clipboard to “…”")},
      // A character of two units across the 50th unit is left out whole, not split.
      {QString(49, 'a') + QString::fromUtf8("😀") + "zzz", QString::fromUtf8("Set Clipboard to “") + QString(49, 'a') + QString::fromUtf8("…”")},
  };
  for (const auto& c : cases) {
    ASetClipboardToText action;
    CFCS text(CFStringCreateWithQString(c.text));
    action.SetText(text.Get());
    EXPECT_EQ(Text(action.GetTitle()), c.title) << c.text.toStdString();
  }
}

TEST_F(AClipboardActionsTest, SetClipboardToTextPutsTheExpandedTextOnTheClipboardAndCompletesAtOnce) {
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "clip"}});
  Settle();
  ASetClipboardToText action;
  action.SetText(CFSTR("[%CurrentClipboard%] and %CurrentClipboard%"));
  // Two tokens of 5 s each and a quarter of a second for each of the 15 characters.
  EXPECT_FLOAT_EQ(action.DoAction(), 2 * 5.0f + 0.25f * 15);
  EXPECT_TRUE(action.IsActionCompleted());
  EXPECT_TRUE(mClipboard->OwnedBySelf());
  EXPECT_EQ(ServedText(), "[clip] and clip");
  EXPECT_TRUE(Posted().empty());
  // The next action finds it as the current clipboard, and the same action builds on it.
  CheckClipboardChanged();
  CFCS current(CopyCurrentClipboardText());
  EXPECT_EQ(Text(CFStringCreateCopy(NULL, current.Get())), "[clip] and clip");
  action.SetText(CFSTR("<%CurrentClipboard%>"));
  EXPECT_FLOAT_EQ(action.DoAction(), 5.0f + 0.25f * 17);
  EXPECT_EQ(ServedText(), "<[clip] and clip>");
  EXPECT_EQ(ScriptResults::CountOpenResultsWindows(), 0);
}

TEST_F(AClipboardActionsTest, SetClipboardToTextJustDisplayingLeavesTheClipboardAlone) {
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "clip"}});
  XClipboardHistory::StartWatching();
  Settle();
  const UInt64 changes = XClipboardHistory::GetChangeCount();
  ASetClipboardToText action;
  action.SetText(CFSTR("%CurrentClipboard%!"));
  action.SetJustDisplay(true);
  EXPECT_FLOAT_EQ(action.DoAction(), 5.0f + 0.25f * 5);
  EXPECT_TRUE(action.IsActionCompleted());
  EXPECT_EQ(ScriptResults::CountOpenResultsWindows(), 1);
  EXPECT_FALSE(mClipboard->OwnedBySelf());
  CheckClipboardChanged();
  EXPECT_EQ(XClipboardHistory::GetChangeCount(), changes);
}

TEST_F(AClipboardActionsTest, SetClipboardToTextWithoutAClipboardSavesNothingAndLogsNoText) {
  XClipboardHistory::StopWatching();
  std::unique_ptr<qvdesktop::Clipboard> sim = qvdesktop::SetCurrentClipboard(nullptr);
  ASetClipboardToText action;
  action.SetText(CFSTR("secret"));
  EXPECT_EQ(action.DoAction(), 0.0f);
  EXPECT_TRUE(action.IsActionCompleted());
  EXPECT_EQ(LogLinesWith("could not be set").size(), 1u);
  for (const std::string& line : LogMessages()) EXPECT_EQ(line.find("secret"), std::string::npos);
  qvdesktop::SetCurrentClipboard(std::move(sim));
}

}  // namespace
