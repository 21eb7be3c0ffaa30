// The clipboard filters, each as input -> output, and the action around them: the text it takes,
// what it leaves on the clipboard, its stored form and its seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Actions/AFilterClipboard.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XClipboardDataSet.h"
#include "support/SimClipboardTestSupport.h"

namespace {

QString Filter(UInt32 inFilter, const QString& inText) {
  CFCS text(CFStringCreateWithQString(inText));
  CFCS result(AFilterClipboard::CreateFilteredText(inFilter, text.Get()));
  return result.IsNull() ? QStringLiteral("(none)") : QStringFromCFString(result.Get());
}

QString U(const char* inUTF8) { return QString::fromUtf8(inUTF8); }

using F = AFilterClipboard;

TEST(AFilterClipboardTextTest, EachFilterTransformsTheTextAsItsRuleSays) {
  const QString letters200 = QString(200, 'a');
  const struct {
    UInt32 filter;
    QString in;
    QString out;
  } cases[] = {
      {F::kRemoveStyles, "same", "same"},
      {F::kMacLineEndings, "a\r\nb\nc\rd", "a\rb\rc\rd"},
      {F::kUnixLineEndings, "a\r\nb\nc\rd", "a\nb\nc\nd"},
      {F::kWindowsLineEndings, "a\nb\r\nc", "a\r\nb\r\nc"},
      {F::kTrimWhitespace, " \t\n text \n", "text"},
      {F::kWrap, letters200, QString(78, 'a') + "\r" + QString(78, 'a') + "\r" + QString(44, 'a') + "\r"},
      {F::kWrap, "short line", "short line\r"},
      {F::kUnwrap, "one\ntwo", "one two"},
      {F::kUnwrap, "one  \n\ntwo", "one  \n two"},
      {F::kUppercase, U("stra\xC3\x9F" "e"), U("STRASSE")},
      {F::kLowercase, "MiXeD", "mixed"},
      {F::kCapitalize, "hello wORLD", "Hello World"},
      {F::kSmartQuotes, "say \"hi\" and \"bye\"", U("say \xE2\x80\x9Chi\xE2\x80\x9D and \xE2\x80\x9C" "bye\xE2\x80\x9D")},
      {F::kDumbQuotes, U("\xE2\x80\x9Chi\xE2\x80\x9D"), "\"hi\""},
      {F::kFrenchQuotes, U("\xC2\xAB mot \xC2\xBB"), U("\xC2\xAB\xC2\xA0mot\xC2\xA0\xC2\xBB")},
      {F::kFrenchQuotes, "\"mot\"", U("\xC2\xAB\xC2\xA0mot\xC2\xA0\xC2\xBB")},
      {F::kSpaces, "a\tb", "(none)"},
      {F::kTabs, "a    b", "(none)"},
      {F::kCalculate, "1+1", "(none)"},
      {F::kEncodeHTMLEntities, "<a & b>", "&lt;a &amp; b&gt;"},
      {F::kDecodeHTMLEntities, "&lt;a &amp; b&gt;", "<a & b>"},
      {F::kMakeHTMLList, "one\ntwo", "<ul>\n\t<li>one</li>\n\t<li>two</li>\n</ul>\n"},
      {F::kMakeHTMLList, "one\rtwo\r\r", "<ul>\r\t<li>one</li>\r\t<li>two</li>\r</ul>\r"},
      {F::kMakeHTMLList, "one\n\nthree", "<ul>\n\t<li>one</li>\n\n\t<li>three</li>\n</ul>\n"},
      {F::kZapControlCharacters, QString("a") + QChar(1) + "\tb\n" + QChar(0x1F) + "c", "a\tb\nc"},
      {F::kBulletControlCharacters, QString("a") + QChar(7) + "b", U("a\xE2\x80\xA2" "b")},
      {F::kCharacterCount, "", "0"},
      {F::kCharacterCount, U("\xF0\x9F\x98\x80" "ab"), "4"},  // UTF-16 units
      {F::kWordCount, "one, two  three", "3"},
      {F::kWordCount, "", "0"},
      {F::kLineCount, "one\ntwo\n\nthree", "3"},
      {F::kLineCount, "one\r\ntwo\r\n", "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Filter(c.filter, c.in), c.out) << c.filter << ": " << c.in.toStdString();
  EXPECT_TRUE(Filter(F::kEncodeNonASCIIHTMLEntities, U("caf\xC3\xA9")).startsWith("caf&"));
}

class AFilterClipboardTest : public SimClipboardTest {
 protected:
  std::vector<std::string> ServedTextTargets() const {
    std::vector<std::string> names = ServedNames();
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AFilterClipboardTest, TitleCaseRunsTheBundlesScriptOnATemporaryFileAndRemovesIt) {
  char pattern[] = "/tmp/qv-titlecase-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const char* saved = getenv("XDG_RUNTIME_DIR");
  const std::string previous = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", pattern, 1);
  EXPECT_EQ(Filter(F::kTitleCase, "the lord of the rings\nof mice and men"), "The Lord of the Rings\nOf Mice and Men");
  size_t left = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(pattern))
    if (entry.is_regular_file()) ++left;
  EXPECT_EQ(left, 0u);
  if (saved)
    setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(pattern);
}

TEST_F(AFilterClipboardTest, TheFilteredTextReplacesTheWholeClipboardAsPlainText) {
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "loud"), Target("text/html", "<b>loud</b>"),
                                 Target("image/png", "png")});
  Settle();
  AFilterClipboard action;
  action.SetFilter(F::kUppercase);
  EXPECT_EQ(action.DoAction(), 10.0f);
  EXPECT_EQ(Served("UTF8_STRING"), "LOUD");
  EXPECT_EQ(Served("text/html"), "(none)");
  EXPECT_EQ(Served("image/png"), "(none)");

  // An image alone: the placeholder text is filtered and becomes the clipboard.
  mClipboard->CopyByOtherClient({Target("image/png", "png")});
  Settle();
  EXPECT_EQ(action.DoAction(), 10.0f);
  CFCS placeholder(CopyLocalizedString(CFSTR("NoClipboardText")));
  EXPECT_EQ(QString::fromStdString(Served("UTF8_STRING")), QStringFromCFString(placeholder.Get()).toUpper());

  // A filter without a result leaves the clipboard alone and saves nothing.
  mClipboard->CopyByOtherClient({Target("UTF8_STRING", "kept")});
  Settle();
  action.SetFilter(F::kTabs);
  EXPECT_EQ(action.DoAction(), 0.0f);
  EXPECT_FALSE(mClipboard->OwnedBySelf());
}

TEST_F(AFilterClipboardTest, TheFilterIsStoredByNameAndUnknownNamesReadAsRemoveStyles) {
  const struct {
    CFTypeRef stored;
    UInt32 filter;
  } cases[] = {
      {CFSTR("LineCount"), F::kLineCount},
      {CFSTR("BulletControlCharacters"), F::kBulletControlCharacters},
      {CFSTR("linecount"), F::kRemoveStyles},
      {kCFBooleanTrue, F::kRemoveStyles},
      {NULL, F::kRemoveStyles},
  };
  for (const auto& c : cases) {
    CFContainer<CFMutableDictionaryRef> form(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (c.stored) CFDictionarySetValue(form.Get(), CFSTR("Action"), c.stored);
    AFilterClipboard action;
    action.SetFilter(F::kWrap);
    action.LoadFromDictionary(form.Get());
    EXPECT_EQ(action.GetFilter(), c.filter);
  }
  AFilterClipboard wrap;
  wrap.SetFilter(F::kWrap);
  CFContainer<CFMutableDictionaryRef> written(wrap.CreateDictionary());
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(written.Get(), CFSTR("Action")), CFSTR("Wrap")));
  CFCS title(wrap.GetTitle());
  EXPECT_TRUE(QStringFromCFString(title.Get()).contains("Wrap"));
  EXPECT_EQ(AFilterClipboard::SecondsSaved(F::kRemoveStyles), 5.0f);
  EXPECT_EQ(AFilterClipboard::SecondsSaved(F::kLineCount), 20.0f);
}

}  // namespace
