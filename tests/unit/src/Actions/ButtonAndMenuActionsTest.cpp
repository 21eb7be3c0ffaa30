// The press-button and select-menu-item actions against accessibility trees the test makes for
// the programs of the simulated desktop: their dictionary forms, which button or item they
// press, the failures that stop the macro (announced) or not, bringing a background program
// forward for a selection, and a recorded keystroke absorbing the selection it caused.
#include <gmock/gmock.h>

#include <QDBusArgument>
#include <map>
#include <memory>

#include "Actions/APressButton.h"
#include "Actions/ASelectMenuItem.h"
#include "Actions/ASimulateKeystroke.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "Utility/SystemDefinedKeys.h"
#include "desktop/sim/SimLog.h"
#include "support/EngineTestSupport.h"
#include "support/EventLoopWaits.h"
#include "support/FakeAccessibilityTree.h"
#include "support/FakeNotificationServer.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using qvdesktop::sim::SimLogEntry;
using qvtest::FakeElementNode;

CFArrayRef CreatePath(std::initializer_list<const char*> inTitles) {
  std::vector<CFTypeRef> titles;
  for (const char* title : inTitles) titles.push_back(Text(title));
  CFArrayRef path = CFArrayCreate(nullptr, titles.data(), CFIndex(titles.size()), &kCFTypeArrayCallBacks);
  for (CFTypeRef title : titles) CFRelease(title);
  return path;
}

class ButtonAndMenuActionsTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    mEditorEntry = InstallApplication("Editor");
    InstallApplication("Mailer");
    XRunningApplicationsList::Start();
    mPreviousMaker = qvax::SetApplicationNodeMaker([this](pid_t inPid) -> std::shared_ptr<qvax::ElementNode> {
      auto found = mApplications.find(inPid);
      if (found != mApplications.end()) return found->second;
      return qvtest::NewFakeElement();  // a program that answers nothing
    });
  }
  void TearDown() override {
    qvax::SetApplicationNodeMaker(std::move(mPreviousMaker));
    for (auto& [pid, application] : mApplications) {
      application->Set("AXFocusedWindow", nullptr);  // the trees' cycles
      application->Set("AXMainWindow", nullptr);
      application->Set("AXMenuBar", nullptr);
    }
    SimApplicationsTest::TearDown();
  }

  // The application node of a started program.
  std::shared_ptr<FakeElementNode> TreeFor(const ProcessSerialNumber& inPSN) {
    pid_t pid = 0;
    GetProcessPID(&inPSN, &pid);
    auto& node = mApplications[pid];
    if (!node) node = qvtest::NewFakeElement();
    node->pid = pid;
    return node;
  }
  // A window of the application under the attribute ("AXFocusedWindow" or "AXMainWindow").
  std::shared_ptr<FakeElementNode> AddWindow(FakeElementNode& inApplication, const char* inAttribute) {
    auto window = inApplication.AddChild();
    window->SetString("AXRole", "AXWindow");
    CFContainer<AXUIElementRef> element(window->CreateElement());
    inApplication.Set(inAttribute, element.Get());
    return window;
  }
  static std::shared_ptr<FakeElementNode> AddControl(FakeElementNode& inParent, const char* inRole, const char* inTitle) {
    auto control = inParent.AddChild();
    control->SetString("AXRole", inRole);
    if (inTitle) control->SetString("AXTitle", inTitle);
    return control;
  }
  // application > menu bar > File > menu > the items; the items are returned by title.
  std::map<std::string, std::shared_ptr<FakeElementNode>> AddFileMenu(FakeElementNode& inApplication,
                                                                       std::initializer_list<const char*> inItems) {
    auto bar = inApplication.AddChild();
    bar->SetString("AXRole", "AXMenuBar");
    auto menu = AddControl(*bar, "AXMenuBarItem", "File")->AddChild();
    menu->SetString("AXRole", "AXMenu");
    std::map<std::string, std::shared_ptr<FakeElementNode>> items;
    for (const char* title : inItems) items[title] = AddControl(*menu, "AXMenuItem", title);
    CFContainer<AXUIElementRef> element(bar->CreateElement());
    inApplication.Set("AXMenuBar", element.Get());
    return items;
  }

  std::unique_ptr<APressButton> PressButton(const char* inName, bool inStop = true) {
    auto action = std::make_unique<APressButton>();
    CFCS name(Text(inName));
    action->SetButtonName(name.Get());
    action->SetStopOnFailure(inStop);
    return action;
  }
  std::unique_ptr<ASelectMenuItem> SelectItem(std::initializer_list<const char*> inPath, bool inSpecific,
                                              bool inStop = true) {
    auto action = std::make_unique<ASelectMenuItem>();
    CFContainer<CFArrayRef> path(CreatePath(inPath));
    action->SetMenuItemPath(path.Get());
    if (inSpecific) {
      CFCS file(Text(mEditorEntry.path.c_str()));
      FSRef ref;
      EXPECT_TRUE(CFURLGetFSRef(CFContainer<CFURLRef>(CFURLCreateWithFileSystemPath(nullptr, file.Get(),
                                                                                      kCFURLPOSIXPathStyle, false))
                                    .Get(),
                                &ref));
      action->SetTargeting(ASelectMenuItem::kSpecific, &ref);
    }
    action->SetStopOnFailure(inStop);
    return action;
  }
  std::vector<qvdesktop::WindowId> Activations() {
    Settle();
    std::vector<qvdesktop::WindowId> windows;
    for (const SimLogEntry& entry : mSim->Log().Entries())
      if (entry.kind == SimLogEntry::Kind::Activate) windows.push_back(entry.window);
    return windows;
  }

  std::vector<std::string> LogLinesWith(const std::string& inPart) const {
    std::vector<std::string> found;
    for (const std::string& message : LogMessages())
      if (message.find(inPart) != std::string::npos) found.push_back(message);
    return found;
  }

  qvdesktop::DesktopEntry mEditorEntry;
  std::map<pid_t, std::shared_ptr<FakeElementNode>> mApplications;
  qvax::ApplicationNodeMaker mPreviousMaker;
};

TEST_F(ButtonAndMenuActionsTest, APressButtonFindsTheFirstEnabledButtonOfTheNameDepthFirst) {
  const ProcessSerialNumber editor = StartApplication("Editor");
  UserActivates(editor);
  auto window = AddWindow(*TreeFor(editor), "AXFocusedWindow");
  // window > group > [OK (disabled), OK (a text, no button)], Cancel, Done, Save…, radio
  //          "Small", check box "Fold", an untitled button, a child without a role
  auto group = AddControl(*window, "AXGroup", nullptr);
  auto disabledOK = AddControl(*group, "AXButton", "OK");
  disabledOK->SetBool("AXEnabled", false);
  auto label = AddControl(*group, "AXStaticText", "OK");
  auto cancel = AddControl(*window, "AXButton", "Cancel");
  auto done = AddControl(*window, "AXButton", "Done");
  done->SetBool("AXEnabled", true);
  auto save = AddControl(*window, "AXButton", "Save\u2026");
  auto radio = AddControl(*window, "AXRadioButton", "Small");
  auto check = AddControl(*window, "AXCheckBox", "Fold");
  AddControl(*window, "AXButton", nullptr);
  window->AddChild();
  window->AddNonElementChild();

  const struct {
    const char* name;
    std::shared_ptr<FakeElementNode> pressed;
  } cases[] = {
      {"OK|Done", done},  // the disabled OK is passed over
      {"Save...", save},  // three dots stand for the ellipsis
      {"Print|Save...", save},
      {"Cancel", cancel},
      {"Small", radio},
      {"Wrap|Fold", check},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* node : {disabledOK.get(), label.get(), cancel.get(), done.get(), save.get(), radio.get(), check.get()}) node->actions.clear();
    auto action = PressButton(c.name);
    EXPECT_EQ(action->DoAction(), 5.0f);
    EXPECT_FALSE(action->ShouldStopMacro());
    EXPECT_EQ(c.pressed->actions, std::vector<std::string>{"AXPress"});
    for (auto* node : {disabledOK.get(), label.get(), cancel.get(), done.get(), save.get(), radio.get(), check.get()}) {
      if (node != c.pressed.get()) EXPECT_TRUE(node->actions.empty());
    }
  }
}

TEST_F(ButtonAndMenuActionsTest, PressButtonFailuresAreLoggedAndWithStopOnFailureAnnouncedAndStopTheMacro) {
  FakeNotificationServer server;
  ASSERT_TRUE(server.mRegistered);
  const ProcessSerialNumber editor = StartApplication("Editor");
  UserActivates(editor);
  auto application = TreeFor(editor);

  // No window at all; then a main window only, without the button; then the button disabled.
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  } cases[] = {
      {"no window", [] {}, "Cannot press the \u201cOK\u201d button: the front application has no window"},
      {"no such button", [&] { AddControl(*AddWindow(*application, "AXMainWindow"), "AXButton", "Cancel"); },
       "Cannot press the \u201cOK\u201d button: the front window has no button of that name"},
      {"only a disabled one",
       [&] { AddControl(*AddWindow(*application, "AXMainWindow"), "AXButton", "OK")->SetBool("AXEnabled", false); },
       "Cannot press the \u201cOK\u201d button: it is disabled"},
      {"no window manager", [&] { mSim->Windows().SetManagesClientWindows(false); },
       "Cannot press the \u201cOK\u201d button: no window manager lists the windows"},
  };
  size_t notifications = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    auto stopping = PressButton("OK");
    EXPECT_EQ(stopping->DoAction(), 0.0f);
    EXPECT_TRUE(stopping->ShouldStopMacro());
    ASSERT_TRUE(PumpUntil([&] { return server.mCalls.size() == notifications + 1; }));
    const QVariantList& call = server.mCalls.back();
    EXPECT_EQ(call[3].toString(), "Quorvane Engine");
    EXPECT_EQ(call[4].toString().toStdString(), "The macro was cancelled: " + std::string(c.message));
    EXPECT_EQ(qdbus_cast<QVariantMap>(call[6]).value("x-quorvane-notification").toString(), "Macro Cancelled");
    ++notifications;

    auto going = PressButton("OK", false);
    going->DoAction();
    EXPECT_FALSE(going->ShouldStopMacro());
    EXPECT_EQ(LogLinesWith(c.message).size(), 2u);
  }
  PumpFor(100);
  EXPECT_EQ(server.mCalls.size(), notifications);  // the failures that go on are not announced
}

TEST_F(ButtonAndMenuActionsTest, SelectingAnItemOfABackgroundProgramBringsItForwardForTheMomentOnly) {
  const ProcessSerialNumber editor = StartApplication("Editor");
  const ProcessSerialNumber mailer = StartApplication("Mailer");
  UserActivates(mailer);
  auto items = AddFileMenu(*TreeFor(editor), {"Open\u2026", "Save"});
  mSim->Log().Clear();

  auto action = SelectItem({"File", "Save"}, true);
  EXPECT_EQ(action->DoAction(), 10.0f);
  EXPECT_FALSE(action->ShouldStopMacro());
  EXPECT_EQ(items["Save"]->actions, std::vector<std::string>{"AXPick"});
  // Its front window forward, then the mailer's back.
  EXPECT_EQ(Activations(), (std::vector<qvdesktop::WindowId>{FirstWindowOf(editor), FirstWindowOf(mailer)}));

  // In front already: nothing is activated.
  UserActivates(editor);
  mSim->Log().Clear();
  auto front = SelectItem({"File", "Open..."}, false);
  EXPECT_EQ(front->DoAction(), 2.0f);
  EXPECT_EQ(items["Open\u2026"]->actions, std::vector<std::string>{"AXPick"});
  EXPECT_TRUE(Activations().empty());
}

TEST_F(ButtonAndMenuActionsTest, SelectFailuresNameThePathAndTheErrorAndADisabledItemIsPickedWithoutStopOnFailure) {
  FakeNotificationServer server;
  ASSERT_TRUE(server.mRegistered);
  const ProcessSerialNumber mailer = StartApplication("Mailer");
  UserActivates(mailer);

  // The named program does not run.
  auto notRunning = SelectItem({"File", "Save"}, true);
  EXPECT_EQ(notRunning->DoAction(), 2.0f);
  EXPECT_TRUE(notRunning->ShouldStopMacro());
  EXPECT_EQ(LogLinesWith("Cannot select File->Save: the application is not running (-600)").size(), 1u);

  // The front program has no menu bar, then none of that path, then the item is disabled.
  auto front = SelectItem({"File", "Print"}, false);
  front->DoAction();
  EXPECT_TRUE(front->ShouldStopMacro());
  EXPECT_EQ(LogLinesWith("Cannot select File->Print: the application shows no menu bar").size(), 1u);
  auto items = AddFileMenu(*TreeFor(mailer), {"Save"});
  front->DoAction();
  EXPECT_TRUE(front->ShouldStopMacro());
  EXPECT_EQ(LogLinesWith("Cannot select File->Print: no menu item has that path (-5620)").size(), 1u);
  items["Save"]->SetBool("AXEnabled", false);
  auto disabled = SelectItem({"File", "Save"}, false);
  disabled->DoAction();
  EXPECT_TRUE(disabled->ShouldStopMacro());
  EXPECT_EQ(LogLinesWith("Cannot select File->Save: the menu item is disabled (-5620)").size(), 1u);
  EXPECT_TRUE(items["Save"]->actions.empty());
  ASSERT_TRUE(PumpUntil([&] { return server.mCalls.size() == 4; }));

  auto anyway = SelectItem({"File", "Save"}, false, false);
  EXPECT_EQ(anyway->DoAction(), 2.0f);
  EXPECT_FALSE(anyway->ShouldStopMacro());
  EXPECT_EQ(items["Save"]->actions, std::vector<std::string>{"AXPick"});
  PumpFor(100);
  EXPECT_EQ(server.mCalls.size(), 4u);
}

TEST_F(ButtonAndMenuActionsTest, DictionaryFormsRoundTripExactlyAndRejectWhatIsMissing) {
  CFCS name(Text("OK|Done"));
  CFCS front(Text("Front")), specific(Text("Specific")), odd(Text("front"));
  CFContainer<CFArrayRef> path(CreatePath({"File", "Export", "PDF\u2026"}));
  CFContainer<CFMutableDictionaryRef> application(XApplicationIdentifier(CFCS(Text(mEditorEntry.path.c_str())).Get())
                                                      .CreateDictionary());
  const struct {
    const char* what;
    std::initializer_list<std::pair<const char*, CFTypeRef>> stored;
  } exact[] = {
      {"press, stopping", {{"MacroActionType", CFSTR("PressButton")}, {"ButtonName", name.Get()},
                           {"StopOnFailure", kCFBooleanTrue}}},
      {"press, going on", {{"MacroActionType", CFSTR("PressButton")}, {"ButtonName", name.Get()},
                           {"StopOnFailure", kCFBooleanFalse}, {"IsActive", kCFBooleanFalse}}},
      {"select in front", {{"MacroActionType", CFSTR("SelectMenuItem")}, {"TargetingType", front.Get()},
                           {"Menu", path.Get()}, {"StopOnFailure", kCFBooleanFalse}}},
      {"select in one application", {{"MacroActionType", CFSTR("SelectMenuItem")}, {"TargetingType", specific.Get()},
                                     {"TargetApplication", application.Get()}, {"Menu", path.Get()},
                                     {"StopOnFailure", kCFBooleanTrue}}},
  };
  for (const auto& c : exact) {
    SCOPED_TRACE(c.what);
    CFContainer<CFMutableDictionaryRef> original(CreateDictionaryOf(c.stored));
    if (!CFDictionaryContainsKey(original.Get(), CFSTR("IsActive")))
      CFDictionarySetValue(original.Get(), CFSTR("IsActive"), kCFBooleanTrue);
    CFDictionarySetValue(original.Get(), CFSTR("IsDisclosed"), kCFBooleanFalse);
    std::unique_ptr<HBaseAction> action(HBaseAction::CreateFromDictionary(original.Get()));
    CFContainer<CFMutableDictionaryRef> written(action->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), original.Get()));
    std::unique_ptr<HBaseAction> clone(action->Clone());
    CFContainer<CFMutableDictionaryRef> cloneWritten(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(cloneWritten.Get(), original.Get()));
  }

  // Defaults: a missing stop-on-failure is true, an unknown targeting is Front (and written so).
  CFContainer<CFMutableDictionaryRef> sparse(
      CreateDictionaryOf({{"MacroActionType", CFSTR("SelectMenuItem")}, {"TargetingType", odd.Get()},
                          {"TargetApplication", application.Get()}, {"Menu", path.Get()}}));
  std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(sparse.Get()));
  auto* select = dynamic_cast<ASelectMenuItem*>(read.get());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->GetTargeting(), ASelectMenuItem::kFront);
  EXPECT_EQ(select->GetTargetApplication(), nullptr);
  EXPECT_TRUE(select->GetStopOnFailure());
  CFContainer<CFMutableDictionaryRef> sparseWritten(read->CreateDictionary());
  EXPECT_FALSE(CFDictionaryContainsKey(sparseWritten.Get(), CFSTR("TargetApplication")));

  const struct {
    const char* what;
    std::initializer_list<std::pair<const char*, CFTypeRef>> stored;
    const char* message;
  } rejected[] = {
      {"no button name", {{"MacroActionType", CFSTR("PressButton")}}, "dictionary->Get( CFSTR(\"ButtonName\"), name )"},
      {"a button name that is no string", {{"MacroActionType", CFSTR("PressButton")}, {"ButtonName", path.Get()}},
       "dictionary->Get( CFSTR(\"ButtonName\"), name )"},
      {"no menu", {{"MacroActionType", CFSTR("SelectMenuItem")}, {"TargetingType", front.Get()}},
       "dictionary->Get( CFSTR(\"Menu\"), mMenuItemPath )"},
      {"a menu that is no array", {{"MacroActionType", CFSTR("SelectMenuItem")}, {"Menu", name.Get()}},
       "dictionary->Get( CFSTR(\"Menu\"), mMenuItemPath )"},
      {"one application without it", {{"MacroActionType", CFSTR("SelectMenuItem")}, {"TargetingType", specific.Get()},
                                       {"Menu", path.Get()}},
       "dictionary && dictionary->IsCorrectTypeID()"},
  };
  for (const auto& c : rejected) {
    SCOPED_TRACE(c.what);
    CFContainer<CFMutableDictionaryRef> dictionary(CreateDictionaryOf(c.stored));
    const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(dictionary.Get()); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_EQ(thrown.message, c.message);
  }
}

TEST_F(ButtonAndMenuActionsTest, TitlesNameTheItemItsMenuAndTheApplication) {
  auto front = SelectItem({"File", "Export", "PDF"}, false);
  auto specific = SelectItem({"Edit", "Copy"}, true);
  auto button = PressButton("OK|Done");
  const struct {
    HBaseAction* action;
    const char* title;
  } cases[] = {
      {front.get(), "Select \u201cPDF\u201d in the File menu"},
      {specific.get(), "Select \u201cCopy\u201d in the Edit menu of Editor App"},
      {button.get(), "Press the \u201cOK|Done\u201d button"},
  };
  for (const auto& c : cases) {
    CFCS title(c.action->GetTitle());
    EXPECT_EQ(XTestUTF8(title.Get()), c.title);
  }
  // One application without its file is the front application again.
  specific->SetTargeting(ASelectMenuItem::kSpecific, nullptr);
  EXPECT_EQ(specific->GetTargeting(), ASelectMenuItem::kFront);
  EXPECT_EQ(specific->GetTargetApplication(), nullptr);
  CFCS title(specific->GetTitle());
  EXPECT_EQ(XTestUTF8(title.Get()), "Select \u201cCopy\u201d in the Edit menu");
}

TEST_F(ButtonAndMenuActionsTest, AKeystrokeAbsorbsTheSelectionOfTheItemItIsTheKeyEquivalentOf) {
  const ProcessSerialNumber editor = StartApplication("Editor");
  auto items = AddFileMenu(*TreeFor(editor), {"Save", "Print", "Close"});
  items["Save"]->SetString("AXMenuItemCmdChar", "S").SetNumber("AXMenuItemCmdModifiers", 0);  // command-S
  items["Print"]->SetString("AXMenuItemCmdChar", "P").SetNumber("AXMenuItemCmdModifiers", 1);  // command-shift-P
  const UInt16 s = SystemDefinedKeys::GetKeyCodeFromUniChar('s');
  const UInt16 p = SystemDefinedKeys::GetKeyCodeFromUniChar('p');

  const struct {
    const char* what;
    UInt16 key;
    UInt32 modifiers;
    const char* item;
    bool specific;
    bool merges;
  } cases[] = {
      {"command-S then Save", s, cmdKey, "Save", true, true},
      {"command-shift-P then Print", p, cmdKey | shiftKey, "Print", true, true},
      {"command-P then Print (the shift is missing)", p, cmdKey, "Print", true, false},
      {"command-S then Print", s, cmdKey, "Print", true, false},
      {"an item without a key equivalent", s, cmdKey, "Close", true, false},
      {"a selection in the front application", s, cmdKey, "Save", false, false},
  };
  UInt32 modifiers = 0;
  UniChar character = 0;
  ASSERT_TRUE(SelectItem({"File", "Save"}, true)->GetMenuItemCommandKey(modifiers, character));
  EXPECT_EQ(modifiers, UInt32(cmdKey));
  EXPECT_EQ(character, 'S');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASimulateKeystroke keystroke;
    keystroke.SetKeyCodeAndModifiers(c.key, c.modifiers);
    auto selection = SelectItem({"File", c.item}, c.specific);
    std::unique_ptr<HBaseAction> merged(keystroke.MergeWith(selection.get()));
    if (!c.merges) {
      EXPECT_EQ(merged, nullptr);
      continue;
    }
    auto* kept = dynamic_cast<ASimulateKeystroke*>(merged.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->MatchesKeystroke(c.modifiers, c.key));
  }
}

}  // namespace
