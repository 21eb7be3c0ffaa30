// The clipboard actions: their dictionary forms and titles, the switcher actions' registered
// window, cutting, copying and pasting through a named clipboard with its waits, saving and
// setting named clipboards, and the past clipboard.
#include <gtest/gtest.h>

#include <memory>

#include "Actions/AClipboardSwitcher.h"
#include "Actions/ANamedClipboardActions.h"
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

}  // namespace
