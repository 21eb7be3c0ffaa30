// Whatever a message holds, it becomes one time-stamped line of valid UTF-8 of bounded length,
// in the file and on the console alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XCAF/XErrorHandler.h"
#include "XCAF/XLogLineText.h"
#include "support/XLogTestSupport.h"

namespace {

using namespace std::string_literals;

struct LineCase {
  const char* name;
  std::u16string message;
  std::string line;
};

const std::string kLong(kXLogLineMaxBytes, 'x');

const LineCase kLines[] = {
    {"LoneHighSurrogate", u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},
    {"LoneLowSurrogateAtTheEnd", u"a\xDC00", "a\xEF\xBF\xBD"},
    {"PairedSurrogatesStay", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"LineBreaksAreEscaped", u"one\ntwo\r\nthree", "one\\ntwo\\r\\nthree"},
    {"OtherBreaksAndControlsAreEscaped", u"a\x2028" u"b\x0085" u"c\x1B[1m\x7F\x00" u"d\te"s,
     "a\\u2028b\\x85c\\x1B[1m\\x7F\\x00d\te"},
    {"TextAtTheLimitIsWhole", std::u16string(kXLogLineMaxBytes, u'x'), kLong},
    {"LongTextIsCutAndSaysSo", std::u16string(kXLogLineMaxBytes + 6000, u'x'), kLong + "\xE2\x80\xA6(cut, 6000 bytes)"},
    // The two-byte letter would cross the limit: it goes whole, with what follows.
    {"CutNeverSplitsACharacter", std::u16string(kXLogLineMaxBytes - 1, u'x') + u"\x00E9yz",
     std::string(kXLogLineMaxBytes - 1, 'x') + "\xE2\x80\xA6(cut, 4 bytes)"},
    // An escape counts at its written length and is never split either.
    {"CutNeverSplitsAnEscape", std::u16string(kXLogLineMaxBytes - 1, u'x') + u"\n",
     std::string(kXLogLineMaxBytes - 1, 'x') + "\xE2\x80\xA6(cut, 2 bytes)"},
};

class XLogLineTest : public XLogTest, public ::testing::WithParamInterface<LineCase> {};

}  // namespace

TEST_P(XLogLineTest, BecomesOneLineInTheFileAndOnTheConsole) {
  const std::u16string& units = GetParam().message;
  CFStringRef message =
      CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()), CFIndex(units.size()));
  ::testing::internal::CaptureStderr();
  XLogString("always", message);
  const std::string console = ::testing::internal::GetCapturedStderr();
  CFRelease(message);

  EXPECT_EQ(LogMessages(), std::vector<std::string>{GetParam().line});
  EXPECT_EQ(console, "Quorvane Tests: " + GetParam().line + "\n");
}

INSTANTIATE_TEST_SUITE_P(Messages, XLogLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });
