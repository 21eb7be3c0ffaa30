// The comment and notification actions: their shared title-and-text form, and the
// notification that reaches the desktop's notification server.
#include <gmock/gmock.h>

#include <QDBusArgument>
#include <memory>

#include "Actions/ANoteActions.h"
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

}  // namespace
