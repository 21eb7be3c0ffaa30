// The keystroke, insert-text, mouse and scroll-wheel actions: their stored forms, the merges the
// recorder asks for, their timing and what they post on the simulated desktop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Actions/AInsertText.h"
#include "Actions/AMouseMoveAndClick.h"
#include "Actions/AScrollWheelEvent.h"
#include "Actions/ASimulateKeystroke.h"
#include "Actions/DisplayScriptResults.h"
#include "Actions/InsertText.h"
#include "Carbon/CarbonEvents.h"
#include "XCAF/XClipboardHistory.h"
#include "desktop/sim/SimClipboard.h"
#include "support/SimulatedKeyboardTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class InputActionsTest : public SimulatedKeyboardTest {
 protected:
  void SetUp() override {
    SimulatedKeyboardTest::SetUp();
    auto clipboard = std::make_unique<qvdesktop::sim::SimClipboard>();
    mClipboard = clipboard.get();
    mPreviousClipboard = qvdesktop::SetCurrentClipboard(std::move(clipboard));
  }
  void TearDown() override {
    XClipboardHistory::StopWatching();
    qvdesktop::SetCurrentClipboard(std::move(mPreviousClipboard));
    ScriptResults::CloseAllForTesting();
    SimulatedKeyboardTest::TearDown();
  }

  // A client window in front, at 100,100 of 400 by 300.
  qvdesktop::WindowId OpenClient() {
    qvdesktop::sim::SimWindowOptions options;
    options.title = "client";
    options.className = "Client";
    options.frame = {100, 100, 400, 300};
    const qvdesktop::ProcessIdentity process = mSim->StartProgram("Client", {});
    const qvdesktop::WindowId window = mSim->Windows().OpenWindow(process, options);
    Settle();
    return window;
  }

  template <class T>
  std::unique_ptr<T> Read(std::initializer_list<std::pair<const char*, CFTypeRef>> inKeys, const char* inType) {
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf(inKeys));
    CFCS type(CFStringCreateWithCString(nullptr, inType, kCFStringEncodingUTF8));
    CFDictionarySetValue(stored.Get(), CFSTR("MacroActionType"), type.Get());
    HBaseAction* action = HBaseAction::CreateFromDictionary(stored.Get());
    auto* typed = dynamic_cast<T*>(action);
    EXPECT_NE(typed, nullptr);
    if (!typed) delete action;
    return std::unique_ptr<T>(typed);
  }

  // Polls the way the execution manager does, a millisecond at a time; the seconds it took.
  double PollUntilComplete(HBaseAction& inAction, double inLimit = 30.0) {
    const double start = Elapsed();
    while (!inAction.IsActionCompleted() && Elapsed() - start < inLimit) Settle(0.001);
    return Elapsed() - start;
  }

  std::string ClipboardText() const {
    for (const qvdesktop::ClipboardTarget& target : mClipboard->Served())
      if (target.name == "UTF8_STRING") return target.bytes.toStdString();
    return "(none)";
  }

  qvdesktop::sim::SimClipboard* mClipboard = nullptr;
  std::unique_ptr<qvdesktop::Clipboard> mPreviousClipboard;

  static std::string Title(const HBaseAction& inAction) { return XTestUTF8(CFCS(inAction.GetTitle()).Get()); }

  static void ExpectSameAfterRoundTrip(const HBaseAction& inAction) {
    CFContainer<CFMutableDictionaryRef> written(inAction.CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    CFContainer<CFMutableDictionaryRef> rewritten(again->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), rewritten.Get()));
    std::unique_ptr<HBaseAction> clone(inAction.Clone());
    CFContainer<CFMutableDictionaryRef> cloned(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), cloned.Get()));
  }
};

TEST_F(InputActionsTest, AKeystrokeNeedsItsKeyCodeAndModifiersAndWaitsForItsDelay) {
  CFContainer<CFNumberRef> returnKey(CreateIntNumber(36)), a(CreateIntNumber(0)), none(CreateIntNumber(0)),
      command(CreateIntNumber(cmdKey)), tooBig(CreateIntNumber(65536));
  const Thrown noKey = ThrownBy([&] { Read<ASimulateKeystroke>({{"Modifiers", none.Get()}}, "SimulateKeystroke"); });
  EXPECT_EQ(noKey.message, "dictionary->Get( CFSTR(\"KeyCode\"), mKeyCode )");
  EXPECT_EQ(noKey.code, -123);
  const Thrown wide =
      ThrownBy([&] { Read<ASimulateKeystroke>({{"Modifiers", none.Get()}, {"KeyCode", tooBig.Get()}}, "SimulateKeystroke"); });
  EXPECT_EQ(wide.message, "dictionary->Get( CFSTR(\"KeyCode\"), mKeyCode )");
  const Thrown noModifiers = ThrownBy([&] { Read<ASimulateKeystroke>({{"KeyCode", a.Get()}}, "SimulateKeystroke"); });
  EXPECT_EQ(noModifiers.message, "dictionary->Get( CFSTR(\"Modifiers\"), mModifiers )");

  const struct {
    CFNumberRef key, modifiers;
    float seconds;
    double delay;
    Strings posted;
  } cases[] = {
      {returnKey.Get(), none.Get(), 0.25f, 0.01, {"key 36 down", "key 36 up"}},
      {a.Get(), command.Get(), 1.0f, 0.15, {"key 55 down", "key 0 down", "key 0 up", "key 55 up"}},
  };
  for (const auto& c : cases) {
    auto keystroke = Read<ASimulateKeystroke>({{"KeyCode", c.key}, {"Modifiers", c.modifiers}}, "SimulateKeystroke");
    ASSERT_TRUE(keystroke);
    ExpectSameAfterRoundTrip(*keystroke);
    mSim->Log().Clear();
    EXPECT_EQ(keystroke->DoAction(), c.seconds);
    EXPECT_EQ(Posted(), c.posted);
    // Complete on the first poll strictly after the delay.
    EXPECT_NEAR(PollUntilComplete(*keystroke), c.delay, 0.0015);
  }
}

TEST_F(InputActionsTest, TheRecorderMergesPlainAndShiftedPrintableKeysIntoTypingText) {
  auto key = [](UInt16 inKey, UInt32 inModifiers) {
    auto* keystroke = new ASimulateKeystroke;
    keystroke->SetKeyCodeAndModifiers(inKey, inModifiers);
    return std::unique_ptr<HBaseAction>(keystroke);
  };
  // US layout: 4 H, 34 I, 18 1, 0 A, 14 E, 36 Return.
  const struct {
    const char* what;
    std::unique_ptr<HBaseAction> first, second;
    const char* merged;  // nullptr: no merge
  } cases[] = {
      {"h then i", key(4, 0), key(34, 0), "hi"},
      {"shift-1 then a", key(18, shiftKey), key(0, 0), "!a"},
      {"option-e", key(14, optionKey), key(0, 0), nullptr},
      {"caps lock", key(0, alphaLock), key(0, 0), nullptr},
      {"return", key(36, 0), key(0, 0), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<HBaseAction> merged(c.first->MergeWith(c.second.get()));
    if (!c.merged) {
      EXPECT_EQ(merged, nullptr);
      continue;
    }
    auto* text = dynamic_cast<AInsertText*>(merged.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(XTestUTF8(text->GetText()), c.merged);
    EXPECT_FALSE(text->GetPaste());
    // Typing text goes on taking keys; pasting text never does.
    std::unique_ptr<HBaseAction> longer(text->MergeWith(key(18, shiftKey).get()));
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(XTestUTF8(static_cast<AInsertText*>(longer.get())->GetText()), std::string(c.merged) + "!");
    text->SetPaste(true);
    EXPECT_EQ(std::unique_ptr<HBaseAction>(text->MergeWith(key(4, 0).get())), nullptr);
  }
}

TEST_F(InputActionsTest, InsertTextReadsItsKeysWithDefaultsAndSummarisesItsText) {
  CFCS sixty(CFStringCreateWithCString(nullptr, std::string(60, 'x').c_str(), kCFStringEncodingUTF8));
  const struct {
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    bool paste, justDisplay;
    std::string title;
  } cases[] = {
      {{}, true, false, "Insert Text"},
      {{{"Text", CFSTR("abc\n")}, {"Paste", kCFBooleanFalse}}, false, false, "Insert “abc↩” by typing"},
      {{{"Text", CFSTR("abc\ndef")}, {"JustDisplay", kCFBooleanTrue}}, true, true, "Insert “abc…” by pasting"},
      {{{"Text", sixty.Get()}}, true, false, "Insert “" + std::string(50, 'x') + "…” by pasting"},
      {{{"Text", CFSTR("short")}, {"Paste", CFSTR("no")}}, true, false, "Insert “short” by pasting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto text = Read<AInsertText>(c.keys, "InsertText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetPaste(), c.paste);
    EXPECT_EQ(text->GetJustDisplay(), c.justDisplay);
    EXPECT_EQ(Title(*text), c.title);
    ExpectSameAfterRoundTrip(*text);
  }
}

TEST_F(InputActionsTest, TypingTextDeliversEveryCharacterInOrderWithUntypableOnesAsQuestionMarks) {
  SetDebugPreference("<string>InsertText</string>");
  XLogResetDebugLevelForTesting();
  const qvdesktop::WindowId client = OpenClient();
  AInsertText action;
  action.SetText(CFSTR("Hi there, 42!\t€"));
  action.SetPaste(false);
  // 0.25 per character, no tokens.
  EXPECT_FLOAT_EQ(action.DoAction(), 0.25f * 15);
  PollUntilComplete(action);
  Settle();
  EXPECT_EQ(mSim->Windows().TypedText(client), "Hi there, 42!\t?");
  // No character reaches the log, only key codes.
  EXPECT_TRUE(LogLinesWith("InsertText").size() >= 15u);
  for (const std::string& line : LogLinesWith("InsertText")) EXPECT_EQ(line.find("Hi"), std::string::npos);
}

TEST_F(InputActionsTest, ALongTypedTextGetsTheTimeItNeedsAndArrivesWhole) {
  const qvdesktop::WindowId client = OpenClient();
  std::string text;
  for (int i = 0; i < 3000; ++i) text += static_cast<char>('a' + i % 26);
  CFCS cfText(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
  AInsertText action;
  action.SetText(cfText.Get());
  action.SetPaste(false);
  action.DoAction();
  // Each character waits at least its keystroke delay: far beyond the usual 20 seconds.
  EXPECT_GT(action.TimeoutSeconds(), 3000 * 0.01 + 20.0);
  const double took = PollUntilComplete(action, action.TimeoutSeconds());
  EXPECT_LT(took, action.TimeoutSeconds());
  Settle();
  EXPECT_EQ(mSim->Windows().TypedText(client), text);
}

TEST_F(InputActionsTest, PastingPutsTheExpandedTextOnTheClipboardPostsPasteAndWaitsTwoClipboardDelays) {
  AInsertText action;
  action.SetText(CFSTR("eight ch"));
  mSim->Log().Clear();
  EXPECT_FLOAT_EQ(action.DoAction(), 2.0f);
  EXPECT_EQ(ClipboardText(), "eight ch");
  // The editing modifier (Control) with the key of v.
  EXPECT_EQ(Posted(), (Strings{"key 59 down", "key 9 down", "key 9 up", "key 59 up"}));
  // The application fetches the text at once: done after the two clipboard delays.
  mClipboard->FetchByOtherClient("UTF8_STRING");
  EXPECT_NEAR(PollUntilComplete(action), 0.4, 0.003);
  // The pasted text stays on the clipboard.
  EXPECT_EQ(ClipboardText(), "eight ch");

  // Nobody fetches it: the paste waits a while longer before whatever comes next.
  AInsertText unfetched;
  unfetched.SetText(CFSTR("nobody"));
  unfetched.DoAction();
  EXPECT_NEAR(PollUntilComplete(unfetched), 0.4 + InsertText::kServedWait, 0.003);
}

TEST_F(InputActionsTest, PastingWithoutAClipboardPostsNothingAndSaysSo) {
  XClipboardHistory::StopWatching();
  std::unique_ptr<qvdesktop::Clipboard> sim = qvdesktop::SetCurrentClipboard(nullptr);
  AInsertText action;
  action.SetText(CFSTR("secret"));
  mSim->Log().Clear();
  action.DoAction();
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(action.IsActionCompleted());
  EXPECT_EQ(LogLinesWith("nothing pasted").size(), 1u);
  for (const std::string& line : LogMessages()) EXPECT_EQ(line.find("secret"), std::string::npos);
  qvdesktop::SetCurrentClipboard(std::move(sim));
}

TEST_F(InputActionsTest, JustDisplayOnlyShowsTheExpandedTextInAResultsWindow) {
  mClipboard->CopyByOtherClient({{"UTF8_STRING", "clip"}});
  Settle();
  AInsertText action;
  action.SetText(CFSTR("[%CurrentClipboard%]"));
  action.SetJustDisplay(true);
  mSim->Log().Clear();
  EXPECT_FLOAT_EQ(action.DoAction(), 5.0f + 0.25f * 6);
  EXPECT_TRUE(action.IsActionCompleted());
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(ScriptResults::CountOpenResultsWindows(), 1);
}

TEST_F(InputActionsTest, MousePointsAreComputedFromTheirReferenceCorner) {
  mSim->ScreenSetup().SetScreens({{"DP-2", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1000}, false},
                                  {"DP-1", {0, 0, 1920, 1080}, {0, 0, 1920, 1050}, true}});
  Settle();
  using M = AMouseMoveAndClick;
  struct Case {
    const char* what;
    M::Relative relative;
    M::Corner corner;
    SInt32 x, y;
    double px, py;
  };
  const Case noWindow[] = {
      // Without a window the primary screen stands in for it.
      {"window, none on screen", M::Window, M::BottomRight, -10, -10, 1910, 1070},
      {"screen top right", M::Screen, M::TopRight, -5, 5, 1915, 5},
  };
  const Case withWindow[] = {
      {"window bottom right", M::Window, M::BottomRight, -10, -10, 490, 390},
      {"window top left", M::Window, M::TopLeft, 3, 4, 103, 104},
      {"window bottom left", M::Window, M::BottomLeft, 0, 0, 100, 400},
      {"screen bottom left", M::Screen, M::BottomLeft, 1, -1, 1, 1079},
  };
  auto check = [](const Case& c) {
    SCOPED_TRACE(c.what);
    M action;
    action.SetRelative(c.relative);
    action.SetCorner(c.corner);
    action.SetPosition(c.x, c.y);
    const CGPoint point = action.ComputePoint();
    EXPECT_DOUBLE_EQ(point.x, c.px);
    EXPECT_DOUBLE_EQ(point.y, c.py);
  };
  for (const Case& c : noWindow) check(c);
  OpenClient();
  for (const Case& c : withWindow) check(c);
}

TEST_F(InputActionsTest, MouseActionsMoveClickOrBothAndReadBackTheirStoredForm) {
  OpenClient();
  mSim->Input().WarpPointer({50, 60});
  Settle();
  using M = AMouseMoveAndClick;
  const struct {
    M::Action action;
    M::Relative relative;
    Strings posted;
  } cases[] = {
      // A click at the pointer leaves it where it is.
      {M::Click, M::Mouse, {"warp 50,60", "button 1 down", "button 1 up", "warp 50,60"}},
      {M::Move, M::Window, {"warp 110,120"}},
      {M::MoveAndClick, M::Window, {"warp 110,120", "button 1 down", "button 1 up"}},
  };
  for (const auto& c : cases) {
    M action;
    action.SetAction(c.action);
    action.SetRelative(c.relative);
    if (c.relative != M::Mouse) action.SetPosition(10, 20);
    ExpectSameAfterRoundTrip(action);
    mSim->Input().WarpPointer({50, 60});
    Settle();
    mSim->Log().Clear();
    EXPECT_EQ(action.DoAction(), 2.0f);
    EXPECT_EQ(Posted(), c.posted);
  }

  // Unknown names and unusable numbers read as the defaults.
  CFContainer<CFNumberRef> huge(CreateIntNumber(1LL << 40));
  auto read = Read<M>({{"Action", CFSTR("click")}, {"Relative", CFSTR("Screen")}, {"RelativeCorner", CFSTR("Middle")},
                       {"HorizontalPosition", huge.Get()}, {"Modifiers", CFSTR("1")}},
                      "MouseMoveAndClick");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetAction(), M::MoveAndClick);
  EXPECT_EQ(read->GetRelative(), M::Screen);
  EXPECT_EQ(read->GetCorner(), M::TopLeft);
  EXPECT_EQ(read->GetHorizontal(), 0);
  EXPECT_EQ(read->GetModifiers(), 0u);
}

TEST_F(InputActionsTest, ScrollingPostsItsLinesInShrinkingStepsOnTheWheelButtons) {
  const struct {
    SInt32 amount;
    AScrollWheelEvent::Direction direction;
    int button;
    size_t clicks;
  } cases[] = {
      {35, AScrollWheelEvent::Vertical, 4, 35},
      {-3, AScrollWheelEvent::Vertical, 5, 3},
      {2, AScrollWheelEvent::Horizontal, 6, 2},
      {-12, AScrollWheelEvent::Horizontal, 7, 12},
      {0, AScrollWheelEvent::Vertical, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    AScrollWheelEvent scroll;
    scroll.SetAmount(c.amount);
    scroll.SetDirection(c.direction);
    mSim->Log().Clear();
    EXPECT_EQ(scroll.DoAction(), 1.0f);
    size_t clicks = 0;
    for (const std::string& posted : Posted()) {
      if (posted == "button " + std::to_string(c.button) + " down") ++clicks;
      EXPECT_EQ(posted.rfind("button", 0), 0u) << posted;
    }
    EXPECT_EQ(clicks, c.clicks);
  }
  CFContainer<CFNumberRef> three(CreateIntNumber(3));
  const Thrown thrown = ThrownBy([&] { Read<AScrollWheelEvent>({{"ScrollDirection", CFSTR("Vertical")}}, "ScrollWheelEvent"); });
  EXPECT_EQ(thrown.message, "dictionary->Get( CFSTR(\"ScrollAmount\"), mScrollAmount )");
  auto read = Read<AScrollWheelEvent>({{"ScrollAmount", three.Get()}, {"ScrollDirection", CFSTR("sideways")}}, "ScrollWheelEvent");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetDirection(), AScrollWheelEvent::Vertical);
  EXPECT_EQ(Title(*read), "Scroll up 3 lines");
  ExpectSameAfterRoundTrip(*read);
}

TEST_F(InputActionsTest, ScrollsOfOneWayMergeAndOthersDoNot) {
  auto scroll = [](SInt32 inAmount, AScrollWheelEvent::Direction inDirection = AScrollWheelEvent::Vertical) {
    auto* action = new AScrollWheelEvent;
    action->SetAmount(inAmount);
    action->SetDirection(inDirection);
    return std::unique_ptr<AScrollWheelEvent>(action);
  };
  const struct {
    std::unique_ptr<AScrollWheelEvent> first, second;
    bool merges;
    SInt32 amount;
    AScrollWheelEvent::Direction direction;
  } cases[] = {
      {scroll(3), scroll(2), true, 5, AScrollWheelEvent::Vertical},
      {scroll(3), scroll(-2), false, 0, AScrollWheelEvent::Vertical},
      {scroll(3), scroll(2, AScrollWheelEvent::Horizontal), false, 0, AScrollWheelEvent::Vertical},
      {scroll(0), scroll(-4, AScrollWheelEvent::Horizontal), true, -4, AScrollWheelEvent::Horizontal},
      {scroll(-4), scroll(0, AScrollWheelEvent::Horizontal), true, -4, AScrollWheelEvent::Vertical},
      // Amounts that would overflow stay at the widest of their sign.
      {scroll(2147483000), scroll(1000), true, 2147483647, AScrollWheelEvent::Vertical},
  };
  for (const auto& c : cases) {
    std::unique_ptr<HBaseAction> merged(c.first->MergeWith(c.second.get()));
    ASSERT_EQ(merged != nullptr, c.merges) << c.first->GetAmount() << " " << c.second->GetAmount();
    if (!merged) continue;
    auto* result = static_cast<AScrollWheelEvent*>(merged.get());
    EXPECT_EQ(result->GetAmount(), c.amount);
    EXPECT_EQ(result->GetDirection(), c.direction);
  }
}

}  // namespace
