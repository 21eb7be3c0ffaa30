#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CoreFoundation/CoreFoundation.h"
#include "support/CFTestSupport.h"
#include "CoreFoundation/internal/CFStringsTable.h"

using cftest::Ref;
using cftest::Str;
using cftest::UTF8;

namespace {

CFDictionaryRef Table(const std::string& bytes, std::string* error = nullptr) {
  std::string message;
  CFDictionaryRef table =
      qvcf::CreateStringsTable(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), message);
  if (error) *error = message;
  return table;
}

std::string Lookup(CFDictionaryRef table, const char* key) {
  Ref name(Str(key));
  CFTypeRef value = CFDictionaryGetValue(table, name.get());
  return value ? UTF8(static_cast<CFStringRef>(value)) : "(missing)";
}

std::string UTF16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = char(unit >> 8), low = char(unit & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

TEST(CFStringsTable, ReadsTheOldTextForm) {
  Ref table(Table(R"(/* A comment
   over two lines */
"Hello" = "Hallo";   // trailing comment
"Same";
plain_word = other.word-1;
"Escapes" = "quote \" backslash \\ newline \n tab \t return \r e-acute \U00e9 apostrophe \'";
"Astral" = "\UD83D\UDE00";
"Empty" = "";
"Hello" = "Servus";
)"));
  ASSERT_TRUE(table);
  auto dict = table.as<CFDictionaryRef>();
  EXPECT_EQ(CFDictionaryGetCount(dict), 6);
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"Hello", "Servus"},
      {"Same", "Same"},
      {"plain_word", "other.word-1"},
      {"Escapes", "quote \" backslash \\ newline \n tab \t return \r e-acute \xC3\xA9 apostrophe '"},
      {"Astral", "\xF0\x9F\x98\x80"},
      {"Empty", ""},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(Lookup(dict, key), value) << key;
}

TEST(CFStringsTable, ReadsEveryEncodingItIsGiven) {
  const std::u16string text = u"\"K\u00e9y\" = \"V\u00e4lue \U0001F600\";";
  const std::string inputs[] = {
      "\"K\xC3\xA9y\" = \"V\xC3\xA4lue \xF0\x9F\x98\x80\";",
      "\xEF\xBB\xBF\"K\xC3\xA9y\" = \"V\xC3\xA4lue \xF0\x9F\x98\x80\";",
      UTF16(text, false),
      UTF16(text, true),
      "<?xml version=\"1.0\"?><plist><dict><key>K\xC3\xA9y</key><string>V\xC3\xA4lue \xF0\x9F\x98\x80</string></dict>"
      "</plist>",
  };
  for (const std::string& input : inputs) {
    std::string error;
    Ref table(Table(input, &error));
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(Lookup(table.as<CFDictionaryRef>(), "K\xC3\xA9y"), "V\xC3\xA4lue \xF0\x9F\x98\x80");
  }
}

TEST(CFStringsTable, EmptyTablesAreFine) {
  for (const char* input : {"", "  \n", "/* nothing */ // here"}) {
    Ref table(Table(input));
    ASSERT_TRUE(table) << input;
    EXPECT_EQ(CFDictionaryGetCount(table.as<CFDictionaryRef>()), 0);
  }
}

TEST(CFStringsTable, RefusesMalformedTablesSayingWhere) {
  struct Case {
    std::string input;
    const char* message;
  } cases[] = {
      {"\"a\" = \"b\"\n\"c\" = \"d\";", "line 2: expected \";\""},
      {"\"a\" = \"b", "line 1: a quoted string that is not closed"},
      {"\"a\" = \"b\";\n/* open", "line 2: a comment that is not closed"},
      {"\"a\" = ;", "line 1: expected a value"},
      {"= \"x\";", "line 1: expected a key"},
      {"\"a\" \"b\";", "line 1: expected \"=\" or \";\""},
      {"\"a\" = \"\\U\";", "\\U without hex digits"},
      {"\"a\"", "expected \"=\" or \";\""},
      {std::string("\xFF\xFE\x41", 3), "odd number of bytes"},
      {"<plist><array/></plist>", "not a dictionary"},
      {"<plist><dict>", "Malformed property list"},
  };
  for (const Case& c : cases) {
    std::string error;
    Ref table(Table(c.input, &error));
    EXPECT_FALSE(table) << c.input;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.input << " gave: " << error;
  }
}

}  // namespace
