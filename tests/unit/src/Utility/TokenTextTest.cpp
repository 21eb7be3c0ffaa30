// Text tokens: which names are tokens, what they insert, where the search goes on, and the
// seconds the expansion reports.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "CoreFoundation/CFDateFormatter.h"
#include "SystemServices/CSIdentity.h"
#include "Utility/TokenText.h"
#include "XCAF/XClipboardHistory.h"
#include "desktop/sim/SimClipboard.h"
#include "support/SimulatedKeyboardTestSupport.h"

namespace {

class TokenTextTest : public SimulatedKeyboardTest {
 protected:
  void SetUp() override {
    SimulatedKeyboardTest::SetUp();
    qvservices::UseSessionBusForMachineNameForTesting(true);
    auto clipboard = std::make_unique<qvdesktop::sim::SimClipboard>();
    mClipboard = clipboard.get();
    mPreviousClipboard = qvdesktop::SetCurrentClipboard(std::move(clipboard));
    Copy("current");
  }
  void TearDown() override {
    XClipboardHistory::StopWatching();
    qvdesktop::SetCurrentClipboard(std::move(mPreviousClipboard));
    qvservices::UseSessionBusForMachineNameForTesting(false);
    SimulatedKeyboardTest::TearDown();
  }

  std::string Expand(const std::string& inText, float* outSeconds = nullptr) {
    CFCS text(CFStringCreateWithCString(nullptr, inText.c_str(), kCFStringEncodingUTF8));
    float seconds = -1;
    CFCS expanded(ExpandTextTokens(text.Get(), &seconds));
    if (outSeconds) *outSeconds = seconds;
    return XTestUTF8(expanded.Get());
  }
  static std::string Date(CFDateFormatterStyle inDate, CFDateFormatterStyle inTime) {
    CFCS date(qvcf::CreateDateStringWithStyles(CFAbsoluteTimeGetCurrent(), inDate, inTime));
    return XTestUTF8(date.Get());
  }
  // UTF-16 units, as the seconds count them.
  static double Units(const std::string& inText) {
    CFCS text(CFStringCreateWithCString(nullptr, inText.c_str(), kCFStringEncodingUTF8));
    return static_cast<double>(CFStringGetLength(text.Get()));
  }

  // Another program copies the text.
  void Copy(const std::string& inText) {
    const QByteArray bytes = QByteArray::fromStdString(inText);
    mClipboard->CopyByOtherClient({{"UTF8_STRING", bytes}, {"text/plain;charset=utf-8", bytes}});
    Settle();
  }

  qvdesktop::sim::SimClipboard* mClipboard = nullptr;
  std::unique_ptr<qvdesktop::Clipboard> mPreviousClipboard;
};

TEST_F(TokenTextTest, TokensAreReplacedWhereTheyStandAndTheSearchGoesOnAfterWhatTheyInsert) {
  const std::string longDate = Date(kCFDateFormatterFullStyle, kCFDateFormatterNoStyle);
  ASSERT_FALSE(longDate.empty());
  const struct {
    const char* text;
    std::string expanded;
    double tokenSeconds;
  } cases[] = {
      {"Today is %LongDate%.", "Today is " + longDate + ".", 10},
      {"%longdate% and %Long Date%", "%longdate% and %Long Date%", 0},
      // The closing sign of a name that is no token may open the next one.
      {"%Foo%LongDate%", "%Foo" + longDate, 10},
      {"%ShortDate%|%NumberDate%|%ShortTime%|%LongTime%",
       Date(kCFDateFormatterLongStyle, kCFDateFormatterNoStyle) + "|" +
           Date(kCFDateFormatterShortStyle, kCFDateFormatterNoStyle) + "|" +
           Date(kCFDateFormatterNoStyle, kCFDateFormatterShortStyle) + "|" +
           Date(kCFDateFormatterNoStyle, kCFDateFormatterMediumStyle),
       40},
      // The clock of the engine tests stands in May 2026, whatever the zone.
      {"%ICUDateTime%yyyy-MM% done", "2026-05 done", 10},
      {"at the end %ICUDateTime%", "at the end %ICUDateTime%", 0},
      {"%ICUDateTime%yyyy\n%", "%ICUDateTime%yyyy\n%", 0},
      {"%CurrentClipboard%/%PastClipboard%0%", "current/current", 10},
      // The current clipboard is the only entry.
      {"%PastClipboard%1%", "", 10},
      {"%PastClipboard%3%", "", 10},
      {"%PastClipboard%x%", "%PastClipboard%x%", 0},
      // Too many digits for an index name no entry, never a wrapped-round one.
      {"%PastClipboard%4294967296%", "", 10},
      {"%PastClipboard%99999999999999999999999%", "", 10},
      {"100% sure, 50 %", "100% sure, 50 %", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    float seconds = -1;
    EXPECT_EQ(Expand(c.text, &seconds), c.expanded);
    EXPECT_FLOAT_EQ(seconds, static_cast<float>(c.tokenSeconds + 0.25 * Units(c.expanded)));
  }
}

TEST_F(TokenTextTest, TheUserAndTheMachineComeFromThePasswordDatabaseAndTheHostName) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(Expand("%UserLoginID%"), user->pw_name);
  std::string full = user->pw_gecos ? user->pw_gecos : "";
  full = full.substr(0, full.find(','));
  EXPECT_EQ(Expand("%UserName%"), full.empty() ? std::string(user->pw_name) : full);

  // No hostnamed answers on the test bus.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  float seconds = 0;
  EXPECT_EQ(Expand("%MacName%", &seconds), host);
  EXPECT_FLOAT_EQ(seconds, static_cast<float>(5.0 + 0.25 * Units(host)));

  // Dotted IPv4 addresses joined by commas, never the loopback one unless there is nothing else.
  const std::string addresses = Expand("%MacIPAddress%");
  ASSERT_FALSE(addresses.empty());
  EXPECT_EQ(addresses.find(' '), std::string::npos);
  if (addresses != "127.0.0.1") EXPECT_EQ(addresses.find("127."), std::string::npos);
}

TEST_F(TokenTextTest, WithoutAFrontApplicationTheTokenIsEmptyAndTheFailureLogged) {
  EXPECT_EQ(Expand("[%CurrentApplication%]"), "[]");
  EXPECT_FALSE(LogLinesWith("GetFrontProcess( &frontApp ) == 0 ").empty());
}

TEST_F(TokenTextTest, WhatTheClipboardHoldsIsInsertedAsItIsAndNoTextIsEmpty) {
  Copy("older %LongDate%");
  EXPECT_EQ(Expand("[%CurrentClipboard%]"), "[older %LongDate%]");
  mClipboard->CopyByOtherClient({{"image/png", QByteArray("\x89PNG", 4)}});
  Settle();
  float seconds = 0;
  EXPECT_EQ(Expand("<%CurrentClipboard%>", &seconds), "<>");
  EXPECT_FLOAT_EQ(seconds, 5.5f);
}

}  // namespace
