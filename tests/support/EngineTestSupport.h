// The macro engine's tests: a private home (logs and preferences), an application object for
// the notification delivery, the run loop's clock under the test's control, the trigger
// managers, and actions and triggers that record what the engine does with them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Actions/HBaseAction.h"
#include "Actions/HExecuteActionListManager.h"
#include "Actions/TimeSavedHolder.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/RunLoop.h"
#include "Triggers/TStoredTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "XCAF/XException.h"
#include "support/XLogTestSupport.h"

inline constexpr CFAbsoluteTime kEngineTestStart = 800000000.0;

// What the test actions did, in order, with times relative to the start of the clock. Times
// are monotonic, so that a test may step the wall clock on its own.
struct ActionJournal {
  struct Entry {
    std::string what;
    double time;
    UInt32 keyCode = 0;
    UInt32 modifiers = 0;
  };
  std::vector<Entry> entries;

  void Note(const std::string& what, UInt32 keyCode = 0, UInt32 modifiers = 0) {
    entries.push_back({what, qvcf::RunLoopMonotonicNow() - kEngineTestStart, keyCode, modifiers});
  }
  std::vector<std::string> What() const {
    std::vector<std::string> what;
    for (const Entry& e : entries) what.push_back(e.what);
    return what;
  }
  std::vector<double> TimesOf(const std::string& what) const {
    std::vector<double> times;
    for (const Entry& e : entries)
      if (e.what == what) times.push_back(e.time);
    return times;
  }
};

// An action that notes when it starts ("<label>") and when it is deleted while still running
// ("<label> deleted while running"), and completes, stops or fails as told.
class TestAction : public HBaseAction {
 public:
  struct Behaviour {
    std::string label = "action";
    float seconds = 0;
    int pollsUntilComplete = 0;  // -1: never completes
    bool stopMacro = false;
    double timeout = 20.0;
    bool startsRunAtOnce = false;
    std::function<void()> whileRunning;  // called inside DoAction
  };

  TestAction(std::shared_ptr<ActionJournal> journal, Behaviour behaviour)
      : mJournal(std::move(journal)), mBehaviour(std::move(behaviour)) {}
  TestAction(const TestAction& other) : HBaseAction(other), mJournal(other.mJournal), mBehaviour(other.mBehaviour) {}
  ~TestAction() override {
    if (mRunning) mJournal->Note(mBehaviour.label + " deleted while running");
  }

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new TestAction(*this); }
  HBaseAction* CreateNew() const override { return new TestAction(mJournal, {}); }
  SInt32 GetActionType() const override { return hkaComment; }
  CFStringRef GetTitle() const override { return CFStringCreateWithCString(nullptr, mTitle.c_str(), kCFStringEncodingUTF8); }

  float Execute(UInt32* keyCode, UInt32* modifiers) override {
    mJournal->Note(mBehaviour.label, *keyCode, *modifiers);
    return HBaseAction::Execute(keyCode, modifiers);
  }
  float DoAction() override {
    mPolls = 0;
    struct Running {
      bool& flag;
      explicit Running(bool& f) : flag(f) { flag = true; }
      ~Running() { flag = false; }
    } running(mRunning);
    if (mBehaviour.whileRunning) mBehaviour.whileRunning();
    return mBehaviour.seconds;
  }
  bool IsActionCompleted() override {
    if (mBehaviour.pollsUntilComplete < 0) return false;
    return mPolls++ >= mBehaviour.pollsUntilComplete;
  }
  bool ShouldStopMacro() override { return mBehaviour.stopMacro; }
  double TimeoutSeconds() const override { return mBehaviour.timeout; }
  bool StartsRunAtOnce() const override { return mBehaviour.startsRunAtOnce; }

  void SetActiveForTest(bool active) { mIsActive = active; }
  void SetTitle(const std::string& title) { mTitle = title; }
  Behaviour& GetBehaviour() { return mBehaviour; }

 private:
  std::shared_ptr<ActionJournal> mJournal;
  Behaviour mBehaviour;
  std::string mTitle = "Test Action";
  int mPolls = 0;
  bool mRunning = false;
};

// A trigger of a kind without its own class, which notes every run of its macro and may ask
// for backspaces first.
class RecordingTrigger : public TStoredTrigger {
 public:
  explicit RecordingTrigger(std::shared_ptr<ActionJournal> journal, UInt32 deletes = 0)
      : TStoredTrigger(TTriggerFactory(kTrigger_Time), kTrigger_Time), mJournal(std::move(journal)), mDeletes(deletes) {}
  void ExecuteMacro() override {
    mJournal->Note("macro run");
    if (GetMacro()) TStoredTrigger::ExecuteMacro();
  }
  UInt32 GetNumberOfDeletes() const override { return mDeletes; }

 private:
  std::shared_ptr<ActionJournal> mJournal;
  UInt32 mDeletes;
};

class EngineTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    mClock = std::make_unique<qvcf::ManualRunLoopClock>(kEngineTestStart);
    TTriggerManagerDomain::CreateManagers();
  }
  void TearDown() override {
    HExecuteActionListManager::CancelAllMacros();
    TimeSavedHolder::DeleteForTesting();
    // Notifications still queued for this process would otherwise reach the next test.
    QCoreApplication::processEvents();
    mClock.reset();
    XLogTest::TearDown();
  }

  // Moves the clock to that many seconds after its start.
  void AdvanceTo(double seconds) { mClock->Advance(kEngineTestStart + seconds - mClock->Now()); }
  double Elapsed() const { return mClock->Now() - kEngineTestStart; }

  TestAction* NewAction(TestAction::Behaviour behaviour) { return new TestAction(mJournal, std::move(behaviour)); }
  TestAction* NewAction(const std::string& label) {
    TestAction::Behaviour behaviour;
    behaviour.label = label;
    return NewAction(behaviour);
  }

  // An action that never completes, so its run lasts until the timeout.
  TestAction* NewHangingAction(const std::string& label, double timeout = 20.0) {
    TestAction::Behaviour behaviour;
    behaviour.label = label;
    behaviour.pollsUntilComplete = -1;
    behaviour.timeout = timeout;
    return NewAction(behaviour);
  }

  // Log messages that contain the text.
  std::vector<std::string> LogLinesWith(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(part) != std::string::npos) found.push_back(message);
    return found;
  }

  std::shared_ptr<ActionJournal> mJournal = std::make_shared<ActionJournal>();
  std::unique_ptr<qvcf::ManualRunLoopClock> mClock;
};

// A new string of the UTF-8 text; the caller releases it.
inline CFStringRef Text(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

// The XException a call throws, as code and message; code 0 when it throws none.
struct Thrown {
  SInt32 code = 0;
  std::string message;
};

inline Thrown ThrownBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const XException& e) {
    CFCS message(e.CopyMessage());
    return {e.GetCode(), XTestUTF8(message.Get())};
  }
  return {};
}

// A dictionary built from key and value pairs; the caller owns it.
inline CFMutableDictionaryRef CreateDictionaryOf(std::initializer_list<std::pair<const char*, CFTypeRef>> entries) {
  CFMutableDictionaryRef dictionary = CreateMutableDictionary(0);
  for (const auto& [key, value] : entries) {
    CFCS cfKey(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
    CFDictionarySetValue(dictionary, cfKey.Get(), value);
  }
  return dictionary;
}

// What an icon looks like, to compare two icons.
inline QImage ImageOf(XIcon icon) { return icon.GetImage().pixmap(32, 32).toImage(); }

inline CFNumberRef CreateIntNumber(SInt64 value) { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value); }
