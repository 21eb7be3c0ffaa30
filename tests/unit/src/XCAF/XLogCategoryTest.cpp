#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XCAF/XErrorHandler.h"
#include "support/XLogTestSupport.h"

namespace {

struct CategoryCase {
  const char* name;
  std::string debugXML;  // empty: no preference at all
  std::string firstLine;  // the "Debugging level" line, or empty when none is written
  std::vector<const char*> written;
  std::vector<const char*> suppressed;
};

const std::string k254 = std::string(250, 'x') + "wake";
const std::string k255 = std::string(251, 'x') + "wake";

const CategoryCase kCases[] = {
    {"Missing", "", "", {"always", "display", "debug"}, {"HotKey", "any", "wake"}},
    {"All", "<string>all</string>", "Debugging level set to 'all'", {"always", "HotKey", "wake", "any", "ZUVC"}, {}},
    {"Wake", "<string>wake</string>", "Debugging level set to 'wake'", {"wake", "any", "display"}, {"Triggers"}},
    {"TwoNames", "<string>HotKey Triggers</string>", "Debugging level set to 'HotKey Triggers'",
     {"HotKey", "Triggers"}, {"wake", "Quit"}},
    // strstr: a category whose name is part of another's is enabled along with it.
    {"Substring", "<string>PowerSystem</string>", "Debugging level set to 'PowerSystem'", {"PowerSystem", "System"},
     {"SystemPower"}},
    {"CaseMatters", "<string>hotkey</string>", "Debugging level set to 'hotkey'", {"any"}, {"HotKey"}},
    {"AllOnlyAlone", "<string>all wake</string>", "Debugging level set to 'all wake'", {"wake"}, {"HotKey"}},
    {"EmptyString", "<string></string>", "", {"always"}, {"any", "wake"}},
    {"NotAString", "<integer>1</integer>", "", {"always"}, {"any", "wake"}},
    {"Longest", "<string>" + k254 + "</string>", "Debugging level set to '" + k254 + "'", {"wake"}, {"HotKey"}},
    {"TooLong", "<string>" + k255 + "</string>", "", {"always"}, {"wake", "any"}},
};

class XLogCategoryTest : public XLogTest, public ::testing::WithParamInterface<CategoryCase> {};

}  // namespace

TEST_P(XLogCategoryTest, WritesExactlyTheEnabledCategories) {
  const CategoryCase& c = GetParam();
  if (!c.debugXML.empty()) SetDebugPreference(c.debugXML);

  std::vector<std::string> expected;
  if (!c.firstLine.empty()) expected.push_back(c.firstLine);
  for (const char* code : c.written) {
    XLog(code, CFSTR("line of %s"), code);
    expected.push_back(std::string("line of ") + code);
  }
  for (const char* code : c.suppressed) {
    EXPECT_FALSE(XLogCategoryEnabled(code)) << code;
    XLog(code, CFSTR("line of %s"), code);
    XLogError(code, CFSTR("line of %s"), code);
    XLogString(code, CFSTR("unformatted"));
  }
  EXPECT_EQ(LogMessages(), expected);
}

INSTANTIATE_TEST_SUITE_P(Debug, XLogCategoryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XLogTest, DebugIsReadOnceForTheRun) {
  SetDebugPreference("<string>wake</string>");
  EXPECT_TRUE(XLogCategoryEnabled("wake"));
  SetDebugPreference("<string>HotKey</string>");
  EXPECT_TRUE(XLogCategoryEnabled("wake"));
  EXPECT_FALSE(XLogCategoryEnabled("HotKey"));
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"Debugging level set to 'wake'"});
}

TEST_F(XLogTest, CodeOfBadLengthIsReportedAndStillTested) {
  const std::string tooLong(100, 'w');
  SetDebugPreference("<string>HK " + tooLong + "</string>");
  XLog("HK", CFSTR("short"));
  XLog(tooLong.c_str(), CFSTR("long"));

  const std::vector<std::string> messages = LogMessages();
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0], "Debugging level set to 'HK " + tooLong + "'");
  for (size_t i : {1u, 3u}) {
    EXPECT_EQ(messages[i].rfind("Assertion Failed: strlen( code ) >= 3 && strlen( code ) < 100,  file: ", 0), 0u)
        << messages[i];
    EXPECT_NE(messages[i].find("XErrorHandler.cpp, line: "), std::string::npos) << messages[i];
    EXPECT_TRUE(messages[i].ends_with(", value: 0")) << messages[i];
  }
  EXPECT_EQ(messages[2], "short");
  EXPECT_EQ(messages[4], "long");
}
