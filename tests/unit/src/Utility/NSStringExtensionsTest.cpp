#include "Utility/NSStringExtensions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"

using namespace NSStringZXExtension;

namespace {

std::string UTF8(CFStringRef borrowed) { return QStringFromCFString(borrowed).toStdString(); }

CFCS Text(const char* utf8) { return CFCS(CFStringCreateWithQString(QString::fromUtf8(utf8))); }

constexpr OSType Code(const char (&c)[5]) {
  return OSType(UInt8(c[0])) << 24 | OSType(UInt8(c[1])) << 16 | OSType(UInt8(c[2])) << 8 | OSType(UInt8(c[3]));
}

struct Case {
  const char* in;
  const char* out;
};

TEST(NSStringExtensionsTest, URLFieldsEncodeUTF8BytesAndDecodeBackToTheSameText) {
  const Case encoded[] = {{"a b/c.d", "a%20b%2Fc.d"}, {"A-Z_9+", "A%2DZ%5F9%2B"}, {"é", "%C3%A9"}, {"", ""}};
  for (const Case& c : encoded) EXPECT_EQ(UTF8(encodeURLField(Text(c.in).Get())), c.out) << c.in;
  const Case decoded[] = {
      {"a%20b%2fc", "a b/c"}, {"%G1", "%G1"}, {"100%", "100%"}, {"%4", "%4"}, {"a+b", "a+b"},
      {"caf%C3%A9 %E2%9C%93", "café ✓"},
      // Bytes that are not UTF-8 come back one character each.
      {"%E9t%E9", "été"},
  };
  for (const Case& c : decoded) EXPECT_EQ(UTF8(decodeURLField(Text(c.in).Get())), c.out) << c.in;
  for (const QString& text : {QString("café ✓"), QString("\U0001F600 x.y/z"), QString::fromUtf16(u"\uFEFFmark")}) {
    CFCS original(CFStringCreateWithQString(text));
    EXPECT_EQ(QStringFromCFString(decodeURLField(encodeURLField(original.Get()))), text) << text.toStdString();
  }
}

TEST(NSStringExtensionsTest, EncodeHTMLWritesEveryOtherCharacterAsOneDecimalReference) {
  const Case cases[] = {{"A&B é", "A&#38;B&#32;&#233;"}, {"a+/.Z9", "a+/.Z9"}, {"\U0001F600!", "&#128512;&#33;"}};
  for (const Case& c : cases) EXPECT_EQ(UTF8(encodeHTML(Text(c.in).Get())), c.out) << c.in;
}

TEST(NSStringExtensionsTest, SortPrefixesGoOnlyWhereTheyEndAtAWholeCharacter) {
  const Case cases[] = {
      {"01)Mail", "Mail"}, {"(a)bc", "(a)bc"}, {"Mail", "Mail"}, {"01)", "01)"}, {"\U0001F600)Mail", "Mail"},
      // ")" and a combining acute are one character; the mark is not left on its own.
      {"01)\u0301Mail", "01)\u0301Mail"},
  };
  for (const Case& c : cases) EXPECT_EQ(UTF8(stringWithoutSortingCharacters(Text(c.in).Get())), c.out) << c.in;
}

TEST(NSStringExtensionsTest, TitlesCompareWithEllipsesAndAlternatives) {
  struct Comparison {
    const char* title;
    const char* wanted;
    bool equal;
    bool equalAllowingOr;
  };
  const Comparison cases[] = {
      {"Minimize", "Zoom|Minimize", false, true}, {"Zoom|Minimize", "Zoom", false, false},
      {"Save…", "Save...", true, true},            {"Save...", "Open|Save…", false, true},
      {"Save", "Save...", false, false},           {"Zoom", "Zoom", true, true},
  };
  for (const Comparison& c : cases) {
    EXPECT_EQ(equalToStringIgnoringDotDotDot(Text(c.title).Get(), Text(c.wanted).Get()), c.equal) << c.title;
    EXPECT_EQ(equalToStringAllowingOrAndIgnoringDotDotDot(Text(c.title).Get(), Text(c.wanted).Get()),
              c.equalAllowingOr)
        << c.title << " / " << c.wanted;
  }
}

TEST(NSStringExtensionsTest, FourCharacterCodesAreMacRomanBytes) {
  EXPECT_EQ(osType(CFSTR("APPL")), Code("APPL"));
  EXPECT_EQ(UTF8(stringWithOSType(Code("APPL"))), "APPL");
  EXPECT_EQ(osType(CFSTR("AB")), Code("AB\0\0"));
  EXPECT_EQ(osType(Text("ab€xyz").Get()), Code("ab\xDBx"));
  EXPECT_EQ(UTF8(stringWithOSType(Code("ab\xDBx"))), "ab€x");
  // Nothing after a character Mac OS Roman cannot write.
  EXPECT_EQ(osType(Text("a\U0001F600bc").Get()), Code("a\0\0\0"));
}

TEST(NSStringExtensionsTest, DurationsUseTheLargestUnitThatDividesTheSeconds) {
  const std::pair<unsigned, const char*> cases[] = {
      {1, "1 second"}, {59, "59 seconds"}, {60, "1 minute"}, {90, "90 seconds"}, {120, "2 minutes"},
      {3600, "1 hour"}, {7200, "2 hours"}, {86400, "1 day"}, {172800, "2 days"}, {0, "0 days"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(UTF8(stringWithTimeInSeconds(seconds)), text) << seconds;
}

TEST(NSStringExtensionsTest, LocalizedTextsAndPrintfFormats) {
  EXPECT_EQ(UTF8(localized(CFSTR("Hello"))), "Hello");
  EXPECT_EQ(UTF8(localized(CFSTR("NoSuchKey"))), "NoSuchKey");
  EXPECT_EQ(UTF8(localizedForPrintf(CFSTR("Step %S32d of %U32d"))), "Step %d of %u (%d%%)");
  CFContainer<CFMutableStringRef> missing(CreateLocalizedPrintfFormat(CFSTR("Only %U32d here")));
  EXPECT_EQ(UTF8(missing.Get()), "Only %u here");
}

TEST(NSStringExtensionsTest, CharacterSetsAreTestedByWholeCharacters) {
  const auto digits = [](UTF32Char c) { return c >= '0' && c <= '9'; };
  EXPECT_TRUE(entirelyCharactersInSet(CFSTR("0123"), digits));
  EXPECT_FALSE(entirelyCharactersInSet(CFSTR("12a"), digits));
  EXPECT_TRUE(entirelyCharactersInSet(CFSTR(""), digits));
  EXPECT_TRUE(entirelyCharactersInSet(Text("\U0001F600\U0001F600").Get(), [](UTF32Char c) { return c == 0x1F600; }));
}

TEST(NSStringExtensionsTest, PathsHaveAKindAndBundlesAName) {
  QTemporaryDir root;
  const QDir dir(root.path());
  ASSERT_TRUE(dir.mkpath("Plain.folder") && dir.mkpath("Sample.app/Contents/Resources/en.lproj") &&
              dir.mkpath("Other.app/Contents"));
  auto write = [&](const QString& path, const QByteArray& bytes) {
    QFile file(dir.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write("notes.txt", "x");
  write("Sample.app/Contents/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>CFBundleName</key>"
        "<string>Sample</string></dict></plist>");
  write("Sample.app/Contents/Resources/en.lproj/InfoPlist.strings", "\"CFBundleName\" = \"Sample Localized\";\n");
  write("Other.app/Contents/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>CFBundleName</key>"
        "<string>Other Name</string></dict></plist>");
  auto path = [&](const char* name) { return CFCS(CFStringCreateWithQString(dir.filePath(name))); };

  EXPECT_EQ(fileKind(path("missing").Get()), 0);
  EXPECT_EQ(fileKind(path("notes.txt").Get()), 1);
  EXPECT_EQ(fileKind(path("Plain.folder").Get()), 2);
  EXPECT_EQ(fileKind(path("Sample.app").Get()), 3);

  EXPECT_EQ(UTF8(bundleName(path("Sample.app").Get())), "Sample Localized");
  EXPECT_EQ(UTF8(bundleName(path("Other.app").Get())), "Other Name");
  EXPECT_EQ(UTF8(bundleName(path("Plain.folder").Get())), "Plain");
  EXPECT_EQ(UTF8(bundleName(path("notes.txt").Get())), "notes");
}

TEST(NSStringExtensionsTest, UUIDStringsAreNewEachTime) {
  const std::string first = UTF8(uuidString()), second = UTF8(uuidString());
  EXPECT_EQ(first.size(), 36u);
  EXPECT_NE(first, second);
}

}  // namespace
