#include "Actions/ASetClipboardToText.h"

#include <QString>

#include "Actions/DisplayScriptResults.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Utility/TokenText.h"
#include "XCAF/XCharacterBoundaries.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XErrorHandler.h"

namespace {

constexpr CFIndex kSummaryLength = 50;

CFStringRef CreateSummaryOfStart(CFStringRef inText, CFIndex inLength) {
  CFCS start(CFStringCreateWithSubstring(kCFAllocatorDefault, inText, CFRangeMake(0, inLength)));
  CFCS format(CopyLocalizedString(CFSTR("aSetClipboardToText_SummaryFormat")));
  return CreateStringWithFormat(format.Get(), start.Get());
}

}  // namespace

ASetClipboardToText::ASetClipboardToText() : mText(CreateEmptyString()), mJustDisplay(false) {}

void ASetClipboardToText::SetText(CFStringRef inText) {
  mText.Adopt(inText ? CFStringCreateCopy(kCFAllocatorDefault, inText) : CreateEmptyString());
}

void ASetClipboardToText::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Text"), mText.Get());
  outDictionary->SetValue(CFSTR("JustDisplay"), mJustDisplay);
}

void ASetClipboardToText::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFStringRef text = NULL;
  SetText(inDictionary->Get(CFSTR("Text"), text) ? text : NULL);
  inDictionary->Get(CFSTR("JustDisplay"), mJustDisplay, false);
}

CFStringRef ASetClipboardToText::GetTitle() const {
  const CFIndex length = CFStringGetLength(mText.Get());
  CFIndex lineBreak = -1;
  for (CFIndex i = 0; i < length && lineBreak < 0; ++i) {
    const UniChar c = CFStringGetCharacterAtIndex(mText.Get(), i);
    if (c == '\n' || c == '\r') lineBreak = i;
  }
  CFCS summary;
  if (lineBreak >= 0)
    summary.Adopt(CreateSummaryOfStart(mText.Get(), lineBreak));
  else if (length > kSummaryLength)
    summary.Adopt(CreateSummaryOfStart(mText.Get(), CharacterBoundaryAtOrBefore(mText.Get(), kSummaryLength)));
  else
    summary = mText;
  CFCS format(CopyLocalizedString(CFSTR("aSetClipboardToText_DescriptionFormat")));
  return CreateStringWithFormat(format.Get(), summary.Get());
}

float ASetClipboardToText::DoAction() {
  float seconds = 0;
  CFCS expanded(ExpandTextTokens(mText.Get(), &seconds));
  if (mJustDisplay) {
    DisplayScriptResults(kDisplayResultsWindow, CFSTR("aSetClipboardToText_DisplayTitle"),
                         CFSTR("aSetClipboardToText_DisplayDescription"), expanded.Get());
    return seconds;
  }
  if (!SetCurrentClipboardText(expanded.Get())) {
    // Only the length: what the user puts on the clipboard stays out of the log.
    XLog("always", CFSTR("SetClipboardToText: the clipboard could not be set to the %ld characters of the text"),
         long(CFStringGetLength(expanded.Get())));
    return 0.0f;
  }
  return seconds;
}
