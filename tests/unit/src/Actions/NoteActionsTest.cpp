// The comment and notification actions: their shared title-and-text form, and the
// notification that reaches the desktop's notification server.
#include <gmock/gmock.h>
#include <pwd.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "Actions/ANoteActions.h"
#include "Utility/ZXAlertController.h"
#include "support/EngineTestSupport.h"
#include "support/FakeBusServices.h"

namespace {

class NoteActionsTest : public NotificationTest {};

TEST_F(NoteActionsTest, TitledTextsNeedTheirTextAndKeepTheirTitleWhenNoneIsStored) {
  CFContainer<CFNumberRef> number(CreateIntNumber(3));
  const struct {
    const char* type;
    std::initializer_list<std::pair<const char*, CFTypeRef>> keys;
    bool rejected;
    std::string title, text;
  } cases[] = {
      {"Comment", {{"Title", CFSTR("T")}, {"Text", CFSTR("body")}}, false, "T", "body"},
      {"Comment", {{"Text", CFSTR("body")}}, false, "Comment", "body"},
      {"Growl", {{"Title", number.Get()}, {"Text", CFSTR("b")}}, false, "Quorvane", "b"},
      {"Growl", {{"Title", CFSTR("T")}}, true},
      {"Comment", {{"Text", number.Get()}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf(c.keys));
    CFCS type(CFStringCreateWithCString(nullptr, c.type, kCFStringEncodingUTF8));
    CFDictionarySetValue(stored.Get(), CFSTR("MacroActionType"), type.Get());
    if (c.rejected) {
      const Thrown thrown = ThrownBy([&] { delete HBaseAction::CreateFromDictionary(stored.Get()); });
      EXPECT_EQ(thrown.code, -123);
      EXPECT_EQ(thrown.message, "dictionary->Get( CFSTR(\"Text\"), newText )");
      continue;
    }
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    auto* titled = static_cast<HTitledTextAction*>(read.get());
    EXPECT_EQ(XTestUTF8(titled->GetTitleText()), c.title);
    EXPECT_EQ(XTestUTF8(titled->GetText()), c.text);
    std::unique_ptr<HBaseAction> clone(read->Clone());
    CFContainer<CFMutableDictionaryRef> written(read->CreateDictionary()), cloned(clone->CreateDictionary());
    EXPECT_TRUE(CFEqual(written.Get(), cloned.Get()));
    EXPECT_NE(CFDictionaryGetValue(written.Get(), CFSTR("Title")), nullptr);
  }
  AComment comment;
  EXPECT_EQ(comment.DoAction(), 0.0f);
  EXPECT_TRUE(comment.IsActionCompleted());
  EXPECT_FALSE(comment.ShouldStopMacro());
}

TEST_F(NoteActionsTest, TheNotificationReachesTheServerAsAGrowlAction) {
  FakeBusService server("org.freedesktop.Notifications", "/org/freedesktop/Notifications", 10000);
  ASSERT_TRUE(server.Registered());
  server.SetAnswer("Notify", [](const QDBusMessage&) { return QVariantList{1u}; });
  AGrowl growl;
  growl.SetTitleText(CFSTR("Backup"));
  growl.SetText(CFSTR("done & dusted"));
  EXPECT_EQ(growl.DoAction(), 20.0f);
  ASSERT_TRUE(PumpUntil([&] { return !server.Calls().empty(); }));
  const QVariantList& call = server.Calls()[0].arguments;
  ASSERT_EQ(call.size(), 8);
  EXPECT_EQ(call[3].toString(), "Backup");
  EXPECT_EQ(call[4].toString(), "done &amp; dusted");
  EXPECT_EQ(qdbus_cast<QVariantMap>(call[6]).value("x-quorvane-notification").toString(), "Growl Action");
}

class AAlertTest : public EngineTest {};

TEST_F(AAlertTest, OnlyStopEndsTheMacroAndAnUnansweredAlertClosesAfterTwoMinutes) {
  enum class End { Continue, Stop, Close, Nothing };
  const struct {
    const char* what;
    End end;
    bool stops;
  } cases[] = {{"continue", End::Continue, false}, {"stop", End::Stop, true}, {"window closed", End::Close, false},
               {"left alone", End::Nothing, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AAlert alert;
    alert.SetTitleText(CFSTR("Check"));
    // The text's tokens are expanded, and what they saved is the action's result.
    alert.SetText(CFSTR("Go on, %UserLoginID%?"));
    EXPECT_GT(alert.DoAction(), 5.0f);
    ASSERT_NE(alert.OpenAlert(), nullptr);
    ZXAlertController* controller = alert.OpenAlert()->Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->titleView()->text(), "Check");
    EXPECT_EQ(controller->explanationView()->text(), QString("Go on, %1?").arg(getpwuid(getuid())->pw_name));
    EXPECT_EQ(controller->button1()->text(), "Continue");
    EXPECT_EQ(controller->button2()->text(), "Stop");
    EXPECT_FALSE(alert.IsActionCompleted());
    switch (c.end) {
      case End::Continue: controller->button1()->click(); break;
      case End::Stop: controller->button2()->click(); break;
      case End::Close: controller->window()->close(); break;
      case End::Nothing:
        AdvanceTo(Elapsed() + 119.9);
        EXPECT_FALSE(alert.IsActionCompleted());
        AdvanceTo(Elapsed() + 0.2);
        break;
    }
    EXPECT_TRUE(PumpUntil([&] { return alert.IsActionCompleted(); }, 2000));
    EXPECT_EQ(alert.ShouldStopMacro(), c.stops);
    EXPECT_EQ(alert.OpenAlert(), nullptr);
  }
}

TEST_F(AAlertTest, AnAlertStillOpenGoesWithItsActionAndACloneHasNone) {
  auto alert = std::make_unique<AAlert>();
  alert->DoAction();
  QPointer<QWidget> window = alert->OpenAlert()->Controller()->window();
  ASSERT_TRUE(window && window->isVisible());
  std::unique_ptr<HBaseAction> clone(alert->Clone());
  EXPECT_EQ(static_cast<AAlert*>(clone.get())->OpenAlert(), nullptr);
  alert.reset();
  EXPECT_TRUE(PumpUntil([&] { return !window || !window->isVisible(); }, 2000));
  EXPECT_EQ(static_cast<AAlert*>(clone.get())->TimeoutSeconds(), 180.0);
}

}  // namespace
