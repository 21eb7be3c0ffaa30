// The clipboard data set: signature, text flavours and their reading order, titles, the
// serialised form, capture from the pasteboard with its ignore rules, writing, styled text and
// images.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <memory>

#include "support/PngTestSupport.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Pasteboard/Pasteboard.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XException.h"
#include "XCAF/ZXPreferences.h"
#include "support/SimClipboardTestSupport.h"

namespace {

CFCS Str(const QString& inText) { return CFCS(CFStringCreateWithQString(inText)); }

QString Text(CFStringRef inText) {
  CFCS owned(inText);
  return owned.IsNull() ? QStringLiteral("(null)") : QStringFromCFString(owned.Get());
}

std::string Bytes(const XClipboardDataSet& inSet, CFStringRef inFlavor) {
  CFDataRef data = NULL;
  if (!inSet.GetFlavor(inFlavor, &data)) return "(absent)";
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
}

void Add(XClipboardDataSet& ioSet, CFStringRef inFlavor, const std::string& inBytes) {
  ioSet.AddFlavorBytes(inFlavor, inBytes.data(), CFIndex(inBytes.size()));
}

std::vector<std::string> FlavorNames(const XClipboardDataSet& inSet) {
  std::vector<std::string> names;
  inSet.ForEachFlavor(
      [](CFStringRef inFlavor, CFDataRef, void* inContext) {
        static_cast<std::vector<std::string>*>(inContext)->push_back(QStringFromCFString(inFlavor).toStdString());
      },
      &names);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(XClipboardDataSetTest, TheSignatureIsMD5OfNamesAndBytesInNameOrderAndZeroForNoFlavours) {
  XClipboardDataSet empty, alsoEmpty;
  EXPECT_EQ(empty.GetDigest(), Digest());
  EXPECT_TRUE(empty.GetDigest() == alsoEmpty.GetDigest());

  XClipboardDataSet forward, backward;
  Add(forward, CFSTR("a"), "x");
  Add(forward, CFSTR("b"), "yz");
  Add(backward, CFSTR("b"), "yz");
  Add(backward, CFSTR("a"), "x");
  // Changing the flavours leaves the signature for the caller to recompute.
  EXPECT_EQ(forward.GetDigest(), Digest());
  forward.CalculateMD5();
  backward.CalculateMD5();
  Digest expected;
  ComputeMD5Digest(expected, "axbyz", 5);
  EXPECT_EQ(forward.GetDigest(), expected);
  EXPECT_EQ(backward.GetDigest(), expected);
  EXPECT_EQ(Text(forward.CopyMD5String()).size(), 32);
  EXPECT_EQ(forward.GetMD5String(), forward.GetMD5String().toUpper());

  forward.Clear();
  EXPECT_EQ(forward.GetDigest(), Digest());
  EXPECT_EQ(forward.GetFlavorCount(), 0);
}

TEST(XClipboardDataSetTest, ATextGivesThreePlainTextFlavoursAndReadsBackFromUTF16) {
  XClipboardDataSet set(CFSTR("abc"));
  EXPECT_EQ(FlavorNames(set),
            (std::vector<std::string>{"public.plain-text", "public.utf16-plain-text", "public.utf8-plain-text"}));
  EXPECT_EQ(Bytes(set, kUTTypeUTF16PlainText).size(), 6u);
  EXPECT_EQ(Bytes(set, kUTTypePlainText), "abc");
  EXPECT_EQ(Bytes(set, kUTTypeUTF8PlainText), "abc");
  EXPECT_NE(set.GetDigest(), Digest());
  // Only the UTF-16 flavour left: the text still comes back.
  XClipboardDataSet utf16Only;
  CFDataRef utf16 = NULL;
  ASSERT_TRUE(set.GetFlavor(kUTTypeUTF16PlainText, &utf16));
  utf16Only.SetFlavor(kUTTypeUTF16PlainText, utf16);
  EXPECT_EQ(Text(utf16Only.CopyText()), "abc");

  // A text with a character outside Latin-1 and one outside the BMP survives every flavour.
  const QString wide = QString::fromUtf8("z\xC5\x82oty \xF0\x9F\x98\x80");
  XClipboardDataSet wideSet(Str(wide).Get());
  EXPECT_EQ(Text(wideSet.CopyText()), wide);
  EXPECT_EQ(Bytes(wideSet, kUTTypeUTF8PlainText), wide.toUtf8().toStdString());
}

TEST(XClipboardDataSetTest, TextComesFromTheFirstFlavourInTheFixedOrderThatDecodes) {
  const std::string bomBigEndian("\xFE\xFF\x00h\x00i", 6);
  const std::string oddUTF16("h\0i", 3);
  const std::string badUTF8("\xC3\x28", 2);
  struct Case {
    const char* what;
    std::vector<std::pair<CFStringRef, std::string>> flavors;
    const char* text;
  } cases[] = {
      {"external UTF-16 before everything", {{kUTTypeUTF16ExternalPlainText, bomBigEndian}, {kUTTypeUTF8PlainText, "no"}}, "hi"},
      {"UTF-16 of odd length falls through to UTF-8", {{kUTTypeUTF16PlainText, oddUTF16}, {kUTTypeUTF8PlainText, "eight"}}, "eight"},
      {"bad UTF-8 falls through to plain text", {{kUTTypeUTF8PlainText, badUTF8}, {kUTTypePlainText, "plain"}}, "plain"},
      {"plain text before public.text", {{kUTTypeText, "text"}, {kUTTypePlainText, "plain"}}, "plain"},
      {"old Mac text alone", {{CFSTR("com.apple.traditional-mac-plain-text"), "mac"}}, "mac"},
      {"HTML is no plain text", {{kUTTypeHTML, "<b>x</b>"}}, "(null)"},
      {"nothing at all", {}, "(null)"},
  };
  for (const Case& c : cases) {
    XClipboardDataSet set;
    for (const auto& [flavor, bytes] : c.flavors) Add(set, flavor, bytes);
    EXPECT_EQ(Text(set.CopyText()), QString::fromUtf8(c.text)) << c.what;
  }
  XClipboardDataSet noText;
  Add(noText, kUTTypePNG, "png");
  EXPECT_EQ(Text(noText.CopyDisplayText()), Text(CopyLocalizedString(CFSTR("NoClipboardText"))));
}

TEST(XClipboardDataSetTest, TheTitleIsTheFirstLineOfTheTrimmedTextAtMostOneHundredUnitsOnACharacterBoundary) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  struct Case {
    QString text;
    QString title;
  } cases[] = {
      {QString(150, 'a'), QString(100, 'a')},
      {QStringLiteral("\nhello\r\nworld"), QStringLiteral("hello")},
      {QStringLiteral("  one line  "), QStringLiteral("one line")},
      {QStringLiteral(" \t\n "), QString("")},
      // The pair would straddle the limit: the title stops before it.
      {QString(99, 'b') + emoji + QStringLiteral("tail"), QString(99, 'b')},
      {QString(98, 'c') + emoji + QStringLiteral("tail"), QString(98, 'c') + emoji},
  };
  for (const Case& c : cases) {
    XClipboardDataSet set(Str(c.text).Get());
    EXPECT_EQ(Text(set.CopyTitle()), c.title) << c.text.toStdString();
  }
  XClipboardDataSet image;
  Add(image, kUTTypePNG, "png");
  EXPECT_EQ(Text(image.CopyTitle()), "(null)");
}

CFDictionaryRef Record(CFTypeRef inKey, CFTypeRef inData) {
  CFMutableDictionaryRef record = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
  if (inKey) CFDictionarySetValue(record, CFSTR("Key"), inKey);
  if (inData) CFDictionarySetValue(record, CFSTR("Data"), inData);
  return record;
}

TEST(XClipboardDataSetTest, TheSerialisedFormRoundTripsAndSkipsBadRecords) {
  XClipboardDataSet original(CFSTR("round trip"));
  Add(original, kUTTypeHTML, "<i>round trip</i>");
  original.CalculateMD5();
  CFContainer<CFPropertyListRef> form(original.CopyPropertyList());
  XClipboardDataSet copy;
  copy.ReadFromPropertyList(form.Get());
  EXPECT_EQ(copy.GetDigest(), original.GetDigest());
  EXPECT_EQ(FlavorNames(copy), FlavorNames(original));

  CFContainer<CFDataRef> one(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>("1"), 1));
  CFContainer<CFDataRef> two(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>("2"), 1));
  const SInt64 textCode = 0x54455854;  // 'TEXT'
  const SInt64 tooLarge = 4294967296LL;
  CFContainer<CFNumberRef> codeNumber(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &textCode));
  CFContainer<CFNumberRef> largeNumber(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &tooLarge));
  CFContainer<CFDictionaryRef> records[] = {
      CFContainer<CFDictionaryRef>(Record(CFSTR("public.html"), one.Get())),
      CFContainer<CFDictionaryRef>(Record(codeNumber.Get(), one.Get())),
      CFContainer<CFDictionaryRef>(Record(largeNumber.Get(), one.Get())),
      CFContainer<CFDictionaryRef>(Record(CFSTR("public.rtf"), NULL)),
      CFContainer<CFDictionaryRef>(Record(CFSTR("public.rtf"), CFSTR("not data"))),
      CFContainer<CFDictionaryRef>(Record(NULL, one.Get())),
      CFContainer<CFDictionaryRef>(Record(CFSTR("public.html"), two.Get())),  // the later one wins
  };
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(array, CFSTR("not a record"));
  for (const auto& record : records) CFArrayAppendValue(array, record.Get());
  XClipboardDataSet read;
  read.ReadFromPropertyList(array);
  CFRelease(array);
  EXPECT_EQ(FlavorNames(read), (std::vector<std::string>{"com.apple.traditional-mac-plain-text", "public.html"}));
  EXPECT_EQ(Bytes(read, kUTTypeHTML), "2");
  EXPECT_NE(read.GetDigest(), Digest());

  // Not an array: an exception, and the set is as it was.
  try {
    read.ReadFromPropertyList(CFSTR("no array"));
    ADD_FAILURE() << "no exception";
  } catch (const XException& e) {
    EXPECT_EQ(e.GetCode(), -123);
  }
  EXPECT_EQ(Bytes(read, kUTTypeHTML), "2");
}

TEST(XClipboardDataSetTest, UnknownFourCharacterCodesGetAnIdentifierOfTheirOwn) {
  EXPECT_EQ(Text(XClipboardDataSet::CreateUTIFromOSType(0x75747874)), "public.utf16-plain-text");  // 'utxt'
  EXPECT_EQ(Text(XClipboardDataSet::CreateUTIFromOSType(0x41424344)), "dyn.ostype.41424344");
}

TEST(XClipboardDataSetTest, StyledTextComesFromRTFElseFromThePlainText) {
  XClipboardDataSet rtf;
  Add(rtf, kUTTypeRTF,
      "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs24 plain \\b bold\\b0  \\i\\cf1 red\\i0\\cf0 \\par caf\\'e9 \\u8364?}");
  Add(rtf, kUTTypeUTF8PlainText, "ignored");
  std::optional<XAttributedString> styled = rtf.CopyAttributedString();
  ASSERT_TRUE(styled);
  EXPECT_EQ(styled->mText, QString::fromUtf8("plain bold red\ncaf\xC3\xA9 \xE2\x82\xAC"));
  auto runAt = [&](int inIndex) {
    for (const XTextRun& run : styled->mRuns)
      if (inIndex >= run.start && inIndex < run.start + run.length) return run;
    return XTextRun{};
  };
  EXPECT_FALSE(runAt(0).bold);
  EXPECT_EQ(runAt(0).pointSize, 12.0);
  EXPECT_TRUE(runAt(styled->mText.indexOf("bold")).bold);
  const XTextRun red = runAt(styled->mText.indexOf("red"));
  EXPECT_TRUE(red.italic);
  EXPECT_FALSE(red.bold);
  ASSERT_TRUE(red.color);
  EXPECT_EQ(*red.color, QColor(255, 0, 0));
  EXPECT_FALSE(runAt(styled->mText.indexOf("caf")).color);

  XClipboardDataSet badRTF;
  Add(badRTF, kUTTypeRTF, "not rtf at all");
  Add(badRTF, kUTTypeUTF8PlainText, "fallback");
  ASSERT_TRUE(badRTF.CopyAttributedString());
  EXPECT_EQ(badRTF.CopyAttributedString()->mText, "fallback");

  XClipboardDataSet image;
  Add(image, kUTTypePNG, "png");
  EXPECT_FALSE(image.CopyAttributedString());
}

TEST(XClipboardDataSetTest, TheImageIsTheFirstImageFlavourThatDecodes) {
  const QByteArray png = PngOfColour(3, 2, Qt::blue);

  XClipboardDataSet set;
  Add(set, kUTTypeJPEG, "broken jpeg");
  Add(set, kUTTypeUTF8PlainText, png.toStdString());  // image bytes under a text name are no image
  EXPECT_TRUE(set.GetImage().isNull());
  Add(set, kUTTypePNG, png.toStdString());
  EXPECT_EQ(set.GetImage().size(), QSize(3, 2));
}

// Capture and writing, through the general pasteboard on the in-memory clipboard.
class XClipboardDataSetPasteboardTest : public SimClipboardTest {
 protected:
  std::unique_ptr<XClipboardDataSet> Capture() {
    std::unique_ptr<qvpasteboard::Pasteboard> pasteboard = qvpasteboard::Pasteboard::Create(nullptr);
    pasteboard->Synchronize();
    return std::unique_ptr<XClipboardDataSet>(XClipboardDataSet::CreateFromPasteboard(*pasteboard));
  }
  void Write(const XClipboardDataSet& inSet) {
    std::unique_ptr<qvpasteboard::Pasteboard> pasteboard = qvpasteboard::Pasteboard::Create(nullptr);
    inSet.WriteToPasteboard(*pasteboard);
    pasteboard->Synchronize();
  }
};

TEST_F(XClipboardDataSetPasteboardTest, ACopyIsCapturedUnderItsIdentifiersWithoutMetaTargetsOrConversions) {
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "text"), Target("STRING", "latin"), Target("TEXT", "t"),
                                 Target("COMPOUND_TEXT", "c"), Target("text/plain;charset=utf-8", "text"),
                                 Target("text/html", "<b>x</b>"), Target("image/png", "png"),
                                 Target("application/x-thing", "thing"), Target("MULTIPLE", "m")});
  Settle();
  std::unique_ptr<XClipboardDataSet> set = Capture();
  EXPECT_EQ(FlavorNames(*set), (std::vector<std::string>{"dyn.x11.application/x-thing", "public.html", "public.png",
                                                         "public.utf8-plain-text"}));
  EXPECT_EQ(Bytes(*set, kUTTypeUTF8PlainText), "text");  // from UTF8_STRING, not the Latin-1 STRING
  EXPECT_NE(set->GetDigest(), Digest());

  // Latin-1 alone is read as UTF-8 text.
  mClipboard->CopyByOtherClient({Target("STRING", "caf\xE9")});
  Settle();
  EXPECT_EQ(Text(Capture()->CopyText()), QString::fromUtf8("caf\xC3\xA9"));

  // Nobody owns the clipboard: an empty set.
  mClipboard->OwnerVanishes();
  Settle();
  EXPECT_EQ(Capture()->GetFlavorCount(), 0);
  EXPECT_EQ(Capture()->GetDigest(), Digest());
}

TEST_F(XClipboardDataSetPasteboardTest, TheIgnoreExpressionAvoidsMatchingNamesButNeverLetsAMetaTargetIn) {
  ASSERT_TRUE(ZXPreferences::SetString(kPref_IgnoredClipboardFlavors, CFSTR("html|x11")));
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "kept"), Target("text/html", "<p>"),
                                 Target("application/x-other", "o")});
  Settle();
  EXPECT_EQ(FlavorNames(*Capture()), (std::vector<std::string>{"public.utf8-plain-text"}));

  // An expression that matches nothing still leaves out what is never saved.
  ASSERT_TRUE(ZXPreferences::SetString(kPref_IgnoredClipboardFlavors, CFSTR("^$")));
  std::vector<std::string> names = FlavorNames(*Capture());
  EXPECT_EQ(names.size(), 3u);
  for (const std::string& name : names) EXPECT_EQ(name.find("TARGETS"), std::string::npos);

  // An expression ICU rejects avoids nothing.
  ASSERT_TRUE(ZXPreferences::SetString(kPref_IgnoredClipboardFlavors, CFSTR("(unclosed")));
  EXPECT_EQ(FlavorNames(*Capture()).size(), 3u);
}

TEST_F(XClipboardDataSetPasteboardTest, ATargetTheOwnerRefusesOrAHungOwnerIsLeftOut) {
  mClipboard->RefuseTarget("text/html");
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "kept"), Target("text/html", "<p>")});
  Settle();
  EXPECT_EQ(FlavorNames(*Capture()), (std::vector<std::string>{"public.utf8-plain-text"}));
  mClipboard->CopyByHungClient({"UTF8_STRING", "image/png"});
  Settle();
  EXPECT_EQ(Capture()->GetFlavorCount(), 0);
}

TEST_F(XClipboardDataSetPasteboardTest, WritingServesEveryFlavourUnderItsTargetsAndAnEmptySetClears) {
  XClipboardDataSet set(Str(QString::fromUtf8("caf\xC3\xA9")).Get());
  Add(set, kUTTypeHTML, "<p>");
  Add(set, CFSTR("dyn.x11.application/x-thing"), "thing");
  Add(set, CFSTR("com.apple.pict"), "pict");
  set.CalculateMD5();
  Write(set);
  EXPECT_TRUE(mClipboard->OwnedBySelf());
  EXPECT_EQ(Served("UTF8_STRING"), "caf\xC3\xA9");
  EXPECT_EQ(Served("text/plain;charset=utf-8"), "caf\xC3\xA9");
  EXPECT_EQ(Served("STRING"), "caf\xE9");
  EXPECT_EQ(Served("text/plain"), "caf\xC3\xA9");
  EXPECT_EQ(Served("text/html"), "<p>");
  EXPECT_EQ(Served("application/x-thing"), "thing");
  EXPECT_EQ(Served("com.apple.pict"), "pict");

  // A text beyond Latin-1 is not served as STRING.
  Write(XClipboardDataSet(Str(QString::fromUtf8("\xE2\x82\xAC")).Get()));
  EXPECT_EQ(Served("STRING"), "(none)");
  EXPECT_EQ(Served("UTF8_STRING"), "\xE2\x82\xAC");

  // What the engine wrote reads back as the same contents.
  XClipboardDataSet text(CFSTR("same"));
  Write(text);
  EXPECT_EQ(Capture()->GetDigest(), text.GetDigest());

  const uint64_t before = mClipboard->ChangeCount();
  Write(XClipboardDataSet());
  EXPECT_EQ(mClipboard->ChangeCount(), before + 1);  // one write, one change
  EXPECT_TRUE(mClipboard->OwnedBySelf());
  EXPECT_TRUE(ServedNames().empty());
}

}  // namespace
