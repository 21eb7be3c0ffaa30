#include "Actions/AFilterClipboard.h"

#include <QProcess>
#include <QString>
#include <memory>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/XFile.h"
#include "XCAF/XFileSpec.h"
#include "XCAF/XHTMLEntities.h"
#include "XCAF/XRegularExpression.h"

namespace {

struct FilterRow {
  CFStringRef name;
  CFStringRef titleKey;
  float seconds;
};

const FilterRow kFilters[AFilterClipboard::kFilterCount] = {
    {CFSTR("RemoveStyles"), CFSTR("hkFilterClipboardRemoveStylesTitle"), 5.0f},
    {CFSTR("MacLineEndings"), CFSTR("hkFilterClipboardMacLineEndingsTitle"), 10.0f},
    {CFSTR("UnixLineEndings"), CFSTR("hkFilterClipboardUnixLineEndingsTitle"), 10.0f},
    {CFSTR("WindowsLineEndings"), CFSTR("hkFilterClipboardWindowsLineEndingsTitle"), 10.0f},
    {CFSTR("TrimWhitespace"), CFSTR("hkFilterClipboardTrimWhitespaceTitle"), 10.0f},
    {CFSTR("Wrap"), CFSTR("hkFilterClipboardWrapTitle"), 20.0f},
    {CFSTR("Unwrap"), CFSTR("hkFilterClipboardUnwrapTitle"), 20.0f},
    {CFSTR("Uppercase"), CFSTR("hkFilterClipboardUppercaseTitle"), 10.0f},
    {CFSTR("Lowercase"), CFSTR("hkFilterClipboardLowercaseTitle"), 10.0f},
    {CFSTR("Capitalize"), CFSTR("hkFilterClipboardCapitalizeTitle"), 10.0f},
    {CFSTR("TitleCase"), CFSTR("hkFilterClipboardTitleCaseTitle"), 10.0f},
    {CFSTR("SmartQuotes"), CFSTR("hkFilterClipboardSmartQuotesTitle"), 20.0f},
    {CFSTR("DumbQuotes"), CFSTR("hkFilterClipboardDumbQuotesTitle"), 20.0f},
    {CFSTR("FrenchQuotes"), CFSTR("hkFilterClipboardFrenchQuotesTitle"), 20.0f},
    // No rule is given for these three: they produce no text and save nothing.
    {CFSTR("Spaces"), CFSTR("hkFilterClipboardSpacesTitle"), 0.0f},
    {CFSTR("Tabs"), CFSTR("hkFilterClipboardTabsTitle"), 0.0f},
    {CFSTR("EncodeHTMLEntities"), CFSTR("hkFilterClipboardEncodeHTMLEntitiesTitle"), 20.0f},
    {CFSTR("EncodeNonASCIIHTMLEntities"), CFSTR("hkFilterClipboardEncodeNonASCIIHTMLEntitiesTitle"), 20.0f},
    {CFSTR("DecodeHTMLEntities"), CFSTR("hkFilterClipboardDecodeHTMLEntitiesTitle"), 20.0f},
    {CFSTR("MakeHTMLList"), CFSTR("hkFilterClipboardMakeHTMLListTitle"), 20.0f},
    {CFSTR("ZapControlCharacters"), CFSTR("hkFilterClipboardZapControlCharacters"), 20.0f},
    {CFSTR("BulletControlCharacters"), CFSTR("hkFilterClipboardBulletControlCharacters"), 20.0f},
    {CFSTR("Calculate"), CFSTR("hkFilterClipboardCalculateTitle"), 0.0f},
    {CFSTR("CharacterCount"), CFSTR("hkFilterClipboardCharacterCountTitle"), 20.0f},
    {CFSTR("WordCount"), CFSTR("hkFilterClipboardWordCountTitle"), 20.0f},
    {CFSTR("LineCount"), CFSTR("hkFilterClipboardLineCountTitle"), 20.0f},
};

CFStringRef Q(const QString& inText) { return CFStringCreateWithQString(inText); }

// Every match replaced; the text unchanged (a copy) should the pattern fail.
CFStringRef Replace(CFStringRef inText, const QString& inPattern, const QString& inTemplate) {
  CFCS pattern(Q(inPattern));
  CFCS replacement(Q(inTemplate));
  if (CFStringRef result = XRegularExpression::CreateReplacingAll(pattern.Get(), inText, replacement.Get()))
    return result;
  return CFStringCreateCopy(kCFAllocatorDefault, inText);
}

CFStringRef Mutated(CFStringRef inText, void (*inChange)(CFMutableStringRef, CFLocaleRef)) {
  CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, inText);
  inChange(copy, NULL);
  return copy;
}

CFStringRef CountOf(CFStringRef inText) { return CreateStringWithFormat(CFSTR("%ld"), long(CFStringGetLength(inText))); }

const QString kLineEnd = QStringLiteral("(\r\n|\n|\r)");
const QString kControlCharacters = QStringLiteral("[\\x00-\\x08\\x0B\\x0C\\x0E-\\x1F]");

CFStringRef MakeHTMLList(CFStringRef inText) {
  CFCS endPattern(Q(QStringLiteral("\r\n|\n|\r")));
  const CFRange firstEnd = XRegularExpression::FindFirst(endPattern.Get(), inText);
  CFCS lineEnd(firstEnd.location == kCFNotFound
                   ? CFStringCreateCopy(kCFAllocatorDefault, CFSTR("\r"))
                   : CFStringCreateWithSubstring(kCFAllocatorDefault, inText, firstEnd));
  CFCS items(Replace(inText, QStringLiteral("([^\r\n]+)"), QStringLiteral("\t<li>$1</li>")));
  CFMutableStringRef list = CFStringCreateMutable(kCFAllocatorDefault, 0);
  CFStringAppend(list, CFSTR("<ul>"));
  CFStringAppend(list, lineEnd.Get());
  CFCS trimmed(Replace(items.Get(), QStringLiteral("[\r\n]+\\Z"), QString()));
  CFStringAppend(list, trimmed.Get());
  CFStringAppend(list, lineEnd.Get());
  CFStringAppend(list, CFSTR("</ul>"));
  CFStringAppend(list, lineEnd.Get());
  return list;
}

// The title-case rules are the bundle's script "TitleCase.pl", which edits the file named on
// its command line in place. It runs with an argument vector, never through a shell.
CFStringRef TitleCase(CFStringRef inText) {
  try {
    CFContainer<CFURLRef> script(CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("TitleCase"), CFSTR("pl"), NULL));
    if (script.IsNull()) XThrow(CFSTR("scriptURL"), kXExceptionFailedCheck);
    CFCS scriptPath(CFURLCopyFileSystemPath(script.Get(), kCFURLPOSIXPathStyle));
    CFCS uuid(CreateUUIDString());
    CFCS name(CreateStringWithFormat(CFSTR("Zembrix-Clipboard-%@.txt"), uuid.Get()));
    XFile file(kOnAppropriateDisk, kTemporaryItemsFolderType, name.Get(), XFileSpec::kCreateFile);
    CFCS path(file.CopyPOSIXPath());
    // The script replaces the file with a new one of the same name: it is found again by name.
    struct Remove {
      CFStringRef name;
      ~Remove() {
        try {
          XFile(kOnAppropriateDisk, kTemporaryItemsFolderType, name, XFileSpec::kMustExist).Delete();
        } catch (...) {
        }
      }
    } remove{name.Get()};
    CFContainer<CFDataRef> utf8(CFStringCreateExternalRepresentation(kCFAllocatorDefault, inText, kCFStringEncodingUTF8, 0));
    file.WriteData(utf8.Get());
    QProcess perl;
    perl.start(QStringLiteral("/usr/bin/env"),
               {QStringLiteral("perl"), QStringLiteral("-i"), QStringFromCFString(scriptPath.Get()),
                QStringFromCFString(path.Get())});
    // Its exit status is not examined; a script that hangs is stopped.
    if (!perl.waitForFinished(10000)) perl.kill();
    XFile edited(kOnAppropriateDisk, kTemporaryItemsFolderType, name.Get(), XFileSpec::kMustExist);
    CFContainer<CFDataRef> result(edited.ReadData());
    return CFStringCreateFromExternalRepresentation(kCFAllocatorDefault, result.Get(), kCFStringEncodingUTF8);
  } catch (const XException& e) {
    CFCS message(e.CopyMessage());
    XLog("always", CFSTR("Title case failed: %@"), message.Get());
  } catch (...) {
    XLog("always", CFSTR("Title case failed"));
  }
  return NULL;
}

}  // namespace

CFStringRef AFilterClipboard::CreateFilteredText(UInt32 inFilter, CFStringRef inText) {
  if (!inText) return NULL;
  switch (inFilter) {
    case kRemoveStyles: return CFStringCreateCopy(kCFAllocatorDefault, inText);
    case kMacLineEndings: return Replace(inText, kLineEnd, QStringLiteral("\r"));
    case kUnixLineEndings: return Replace(inText, kLineEnd, QStringLiteral("\n"));
    case kWindowsLineEndings: return Replace(inText, kLineEnd, QStringLiteral("\r\n"));
    case kTrimWhitespace: return Mutated(inText, [](CFMutableStringRef s, CFLocaleRef) { CFStringTrimWhitespace(s); });
    case kWrap:
      return Replace(inText, QStringLiteral("([^\r\n]{1,78}\\b)(?:\\Z|(?=\n)|(?=\r)|[ \t]+|)(?:\r\n|\n|\r)?|([^\r\n]{78})"),
                     QStringLiteral("$1$2\r"));
    case kUnwrap: return Replace(inText, QStringLiteral("[ \t]*(?:\r\n|\n|\r)(\\S)"), QStringLiteral(" $1"));
    case kUppercase: return Mutated(inText, CFStringUppercase);
    case kLowercase: return Mutated(inText, CFStringLowercase);
    case kCapitalize: return Mutated(inText, CFStringCapitalize);
    case kTitleCase: return TitleCase(inText);
    case kSmartQuotes:
    case kDumbQuotes:
    case kFrenchQuotes: {
      static const QString pattern = QString::fromUtf8("(?:\"|\xE2\x80\x9C|\xC2\xAB[ \xC2\xA0]*)([^\"\xC2\xAB\xC2\xBB]*?)(?:\"|\xE2\x80\x9D|[ \xC2\xA0]*\xC2\xBB)");
      const QString replacement = inFilter == kSmartQuotes ? QString::fromUtf8("\xE2\x80\x9C$1\xE2\x80\x9D")
                                  : inFilter == kDumbQuotes ? QStringLiteral("\"$1\"")
                                                            : QString::fromUtf8("\xC2\xAB\xC2\xA0$1\xC2\xA0\xC2\xBB");
      return Replace(inText, pattern, replacement);
    }
    case kEncodeHTMLEntities: return XHTMLEntities::CreateEncoded(inText);
    case kEncodeNonASCIIHTMLEntities: return XHTMLEntities::CreateEncodedNonASCII(inText);
    case kDecodeHTMLEntities: return XHTMLEntities::CreateDecoded(inText);
    case kMakeHTMLList: return MakeHTMLList(inText);
    case kZapControlCharacters: return Replace(inText, kControlCharacters, QString());
    case kBulletControlCharacters: return Replace(inText, kControlCharacters, QString::fromUtf8("\xE2\x80\xA2"));
    case kCharacterCount: return CountOf(inText);
    case kWordCount: {
      CFCS words(Replace(inText, QStringLiteral("\\w+"), QStringLiteral("x")));
      CFCS runs(Replace(words.Get(), QStringLiteral("\\W+"), QString()));
      return CountOf(runs.Get());
    }
    case kLineCount: {
      CFCS lines(Replace(inText, QStringLiteral("[^\r\n]+"), QStringLiteral("x")));
      CFCS runs(Replace(lines.Get(), kLineEnd, QString()));
      return CountOf(runs.Get());
    }
    default: return NULL;
  }
}

float AFilterClipboard::SecondsSaved(UInt32 inFilter) { return inFilter < kFilterCount ? kFilters[inFilter].seconds : 0.0f; }

void AFilterClipboard::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Action"), kFilters[mFilter < kFilterCount ? mFilter : 0].name);
}

void AFilterClipboard::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFStringRef names[kFilterCount + 1];
  for (UInt32 i = 0; i < kFilterCount; ++i) names[i] = kFilters[i].name;
  names[kFilterCount] = NULL;
  mFilter = UInt32(inDictionary->Get(CFSTR("Action"), names, kRemoveStyles));
}

CFStringRef AFilterClipboard::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("hkFilterClipboardTitleFormat")));
  CFCS title(CopyLocalizedString(kFilters[mFilter < kFilterCount ? mFilter : 0].titleKey));
  return CreateStringWithFormat(format.Get(), title.Get());
}

float AFilterClipboard::DoAction() {
  XClipboardDataSet* current = XClipboardHistory::Get(0);
  CFCS text(current ? current->CopyDisplayText() : CopyLocalizedString(CFSTR("NoClipboardText")));
  CFCS result(CreateFilteredText(mFilter, text.Get()));
  if (result.IsValid()) SetCurrentClipboard(XClipboardDataSet(result.Get()));
  return SecondsSaved(mFilter);
}
