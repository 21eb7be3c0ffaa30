// The script actions with real child processes: what they run and how, what they show, the
// private temporary script, failures that are reported instead of typed, and scripts that are
// stopped with everything they started.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <QApplication>
#include <memory>

#include "Actions/AExecuteBaseScript.h"
#include "Actions/DisplayScriptResults.h"
#include "Actions/TextResultsWindowController.h"
#include "Carbon/Files.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "desktop/sim/SimDesktop.h"
#include "support/ChildTaskTestSupport.h"
#include "support/EventLoopWaits.h"
#include "support/TemporaryHome.h"
#include "Utility/SystemDefinedKeys.h"

namespace {

namespace fs = std::filesystem;

class ScriptActionsTest : public ChildTaskTest {
 protected:
  void SetUp() override {
    ChildTaskTest::SetUp();
    PointXDGFoldersInto(mEnvironment, mRoot);
    auto sim = std::make_unique<qvdesktop::sim::SimDesktop>();
    mSim = sim.get();
    mPreviousDesktop = qvdesktop::SetCurrentDesktop(std::move(sim));
    SystemDefinedKeys::ForgetLayoutForTesting();
  }
  void TearDown() override {
    ScriptResults::CloseAllForTesting();
    qvdesktop::SetCurrentDesktop(std::move(mPreviousDesktop));
    SystemDefinedKeys::ForgetLayoutForTesting();
    ChildTaskTest::TearDown();
  }

  std::string Write(const std::string& inName, const std::string& inText, fs::perms inMode) {
    const std::string path = mRoot + "/" + inName;
    std::ofstream(path) << inText;
    fs::permissions(path, inMode);
    return path;
  }
  static std::unique_ptr<AExecuteBaseScript> Shell(const char* inText, SInt32 inDisplay) {
    auto action = std::make_unique<AExecuteShellScript>();
    action->SetText(XTestString(inText));
    action->SetDisplayKind(inDisplay);
    return action;
  }
  bool RunToCompletion(AExecuteBaseScript& inAction) {
    return PumpUntil([&] { return inAction.IsActionCompleted(); });
  }
  // What the one results window shows; "" when none is open.
  static std::string ShownText() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = dynamic_cast<TextResultsWindowController*>(widget)) return window->Text().toStdString();
    return "";
  }
  static std::string BrieflyText() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* panel = dynamic_cast<TextResultsBrieflyWindowController*>(widget)) return panel->Text().toStdString();
    return "";
  }
  std::vector<std::string> TemporaryScripts() const {
    std::vector<std::string> found;
    const fs::path folder = mRoot + "/run/quorvane";
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("Zembrix-Script-", 0) == 0) found.push_back(entry.path());
    return found;
  }

  std::vector<std::string> LogLinesWith(const std::string& inPart) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) found.push_back(message);
    return found;
  }

  ScopedEnvironment mEnvironment;
  qvdesktop::sim::SimDesktop* mSim = nullptr;
  std::unique_ptr<qvdesktop::Desktop> mPreviousDesktop;
};

TEST_F(ScriptActionsTest, OutputShowsInTheResultsWindowWithLineEndingsAndTrailingLineFeedsAsEachKindKeepsThem) {
  // The AppleScript interpreter stands in as a program that prints its script file.
  const std::string interpreter = Write("osa", "#!/bin/sh\ncat \"$1\"\n", fs::perms::owner_all);
  ZXPreferences::SetString(kPref_OSAScriptCommand, XTestString(interpreter.c_str()));
  const struct {
    const char* what;
    std::unique_ptr<AExecuteBaseScript> action;
    const char* text;
    std::string shown;
  } cases[] = {
      {"shell", std::make_unique<AExecuteShellScript>(), "echo 42", "42\n"},
      {"carriage returns", std::make_unique<AExecuteShellScript>(), "echo a\recho b\r\necho c", "a\nb\nc\n"},
      {"standard error joins", std::make_unique<AExecuteShellScript>(), "echo out; echo err >&2; exit 3", "out\nerr\n"},
      {"interpreter named by the script", std::make_unique<AExecuteShellScript>(),
       "#!/bin/sh -e\nprintf 'named %s' \"$0\" | wc -c", ""},
      {"applescript drops one line feed", std::make_unique<AExecuteAppleScript>(), "42\n\n", "42\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptResults::CloseAllForTesting();
    c.action->SetText(XTestString(c.text));
    c.action->SetDisplayKind(AExecuteBaseScript::kWindow);
    EXPECT_EQ(c.action->DoAction(), 10.0f);
    ASSERT_TRUE(RunToCompletion(*c.action));
    if (c.shown.empty())
      EXPECT_NE(ShownText(), "");
    else
      EXPECT_EQ(ShownText(), c.shown);
  }
}

TEST_F(ScriptActionsTest, ScriptTextRunsFromAPrivateTemporaryFileThatGoesWithTheAction) {
  auto action = Shell("stat -c %a \"$0\"; sleep 0.2", AExecuteBaseScript::kWindow);
  action->DoAction();
  ASSERT_TRUE(PumpUntil([&] { return !TemporaryScripts().empty(); }));
  ASSERT_EQ(TemporaryScripts().size(), 1u);
  struct stat info {};
  ASSERT_EQ(stat((mRoot + "/run/quorvane").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_TRUE(RunToCompletion(*action));
  EXPECT_EQ(ShownText(), "700\n");
  // Still there while its macro runs, gone with the action.
  EXPECT_EQ(TemporaryScripts().size(), 1u);
  action.reset();
  EXPECT_TRUE(TemporaryScripts().empty());
}

TEST_F(ScriptActionsTest, ATemporaryFolderRemovedBetweenRunsIsMadeAgain) {
  auto first = Shell("echo one", AExecuteBaseScript::kWindow);
  first->DoAction();
  ASSERT_TRUE(RunToCompletion(*first));
  first.reset();
  ScriptResults::CloseAllForTesting();
  fs::remove_all(mRoot + "/run/quorvane");
  auto second = Shell("echo two", AExecuteBaseScript::kWindow);
  second->DoAction();
  ASSERT_TRUE(RunToCompletion(*second));
  EXPECT_EQ(ShownText(), "two\n");
  struct stat info {};
  ASSERT_EQ(stat((mRoot + "/run/quorvane").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ScriptActionsTest, NothingPrintedShowsNothing) {
  for (SInt32 kind : {AExecuteBaseScript::kWindow, AExecuteBaseScript::kBriefly, AExecuteBaseScript::kTyping}) {
    auto action = Shell("true", kind);
    action->DoAction();
    ASSERT_TRUE(RunToCompletion(*action));
    EXPECT_EQ(ScriptResults::CountOpenResultsWindows() + ScriptResults::CountOpenBrieflyPanels(), 0) << kind;
  }
  EXPECT_TRUE(mSim->Log().Entries().empty());
}

TEST_F(ScriptActionsTest, FailuresToStartAreShownAndNeverTypedIntoTheDocument) {
  ZXPreferences::SetString(kPref_OSAScriptCommand, CFSTR("osascript"));
  const std::string gone = Write("gone.sh", "echo gone", fs::perms::owner_all);
  FSRef goneRef;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(gone.c_str()), &goneRef, nullptr), noErr);
  auto missingFile = std::make_unique<AExecuteShellScript>();
  missingFile->SetFile(&goneRef);
  EXPECT_FALSE(missingFile->GetUseText());
  fs::remove(gone);
  auto noInterpreter = std::make_unique<AExecuteAppleScript>();
  noInterpreter->SetText(CFSTR("return 1"));

  const struct {
    AExecuteBaseScript* action;
    SInt32 kind;
    const char* message;
    bool inWindow;
  } cases[] = {
      {missingFile.get(), AExecuteBaseScript::kTyping, "Execute Shell Script Exception", false},
      {missingFile.get(), AExecuteBaseScript::kWindow, "Execute Shell Script Exception", true},
      {noInterpreter.get(), AExecuteBaseScript::kPasting, "Execute AppleScript Exception: no AppleScript interpreter", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ScriptResults::CloseAllForTesting();
    c.action->SetDisplayKind(c.kind);
    EXPECT_EQ(c.action->DoAction(), 0.0f);
    EXPECT_TRUE(c.action->IsActionCompleted());
    // No notification server answers on the test bus: the briefly panel stands in.
    const std::string shown = c.inWindow ? ShownText() : BrieflyText();
    EXPECT_EQ(shown.rfind(c.message, 0), 0u) << shown;
    EXPECT_FALSE(LogLinesWith(c.message).empty());
  }
  EXPECT_TRUE(mSim->Log().Entries().empty()) << "nothing typed or pasted";
  EXPECT_TRUE(TemporaryScripts().empty());
}

TEST_F(ScriptActionsTest, OutputTypedGoesKeyByKeyWithQuestionMarksForCharactersWithoutAKey) {
  qvdesktop::sim::SimWindowOptions options;
  options.title = "client";
  const qvdesktop::WindowId client = mSim->Windows().OpenWindow(mSim->StartProgram("Client", {}), options);
  auto action = Shell("printf 'ok €'", AExecuteBaseScript::kTyping);
  action->DoAction();
  ASSERT_TRUE(RunToCompletion(*action));
  ASSERT_TRUE(PumpUntil([&] { return mSim->Windows().TypedText(client) == "ok ?"; }, 2000))
      << mSim->Windows().TypedText(client);
}

TEST_F(ScriptActionsTest, AScriptStoppedWithItsActionEndsWithItsWholeProcessGroup) {
  const std::string pids = mRoot + "/pids";
  const std::string text = "sleep 30 & echo $$ $! > '" + pids + "'; sleep 30";
  auto action = Shell(text.c_str(), AExecuteBaseScript::kWindow);
  action->DoAction();
  std::vector<pid_t> started;
  ASSERT_TRUE(PumpUntil([&] {
    std::ifstream in(pids);
    started = Pids(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return started.size() == 2;
  }));
  mLeftRunning = started;
  EXPECT_FALSE(action->IsActionCompleted());
  // A cancelled or timed-out run destroys its actions.
  action.reset();
  EXPECT_TRUE(PumpUntil([&] { return !IsAlive(started[0]) && !IsAlive(started[1]); }, 4000));
  EXPECT_TRUE(ShownText().empty());
}

TEST_F(ScriptActionsTest, TheStoredFormKeepsTextFileAndDisplayKindWithTheirDefaults) {
  const std::string script = Write("tool.sh", "echo hi", fs::perms::owner_all);
  const struct {
    const char* type;
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    bool useText;
    SInt32 display;
  } cases[] = {
      {"ExecuteShellScript", {{"Text", CFSTR("echo")}}, false, AExecuteBaseScript::kWindow},
      {"ExecuteAppleScript", {{"Text", CFSTR("1")}, {"DisplayKind", CFSTR("window")}}, false, AExecuteBaseScript::kNone},
      {"ExecuteShellScript", {{"UseText", kCFBooleanTrue}, {"DisplayKind", CFSTR("Pasting")}}, true,
       AExecuteBaseScript::kPasting},
      {"ExecuteAppleScript", {{"NewFile", XTestString(script.c_str())}, {"DisplayKind", CFSTR("Briefly")}}, false,
       AExecuteBaseScript::kBriefly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CFContainer<CFMutableDictionaryRef> stored(CreateMutableDictionary(0));
    for (const auto& [key, value] : c.keys) CFDictionarySetValue(stored.Get(), XTestString(key), value);
    CFDictionarySetValue(stored.Get(), CFSTR("MacroActionType"), XTestString(c.type));
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    auto* action = dynamic_cast<AExecuteBaseScript*>(read.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetUseText(), c.useText);
    EXPECT_EQ(action->GetDisplayKind(), c.display);
    CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
    std::unique_ptr<HBaseAction> clone(action->Clone());
    EXPECT_TRUE(CFEqual(written.Get(), CFContainer<CFMutableDictionaryRef>(clone->CreateDictionary()).Get()));
  }
}

}  // namespace
