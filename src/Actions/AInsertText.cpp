#include "Actions/AInsertText.h"

#include <algorithm>

#include "Actions/ASimulateKeystroke.h"
#include "Actions/DisplayScriptResults.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "Utility/TokenText.h"

namespace {

constexpr CFIndex kSummaryLength = 50;

}  // namespace

AInsertText::AInsertText() : mText(CreateEmptyString()), mPaste(true), mJustDisplay(false), mExpandedLength(0) {}

AInsertText::AInsertText(const AInsertText& inOther)
    : HBaseAction(inOther),
      mText(inOther.mText),
      mPaste(inOther.mPaste),
      mJustDisplay(inOther.mJustDisplay),
      mExpandedLength(0) {}

AInsertText::~AInsertText() = default;

void AInsertText::SetText(CFStringRef inText) {
  mText.Adopt(inText ? CFStringCreateCopy(kCFAllocatorDefault, inText) : CreateEmptyString());
}

void AInsertText::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Text"), mText.Get());
  outDictionary->SetValue(CFSTR("Paste"), mPaste);
  outDictionary->SetValue(CFSTR("JustDisplay"), mJustDisplay);
}

void AInsertText::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFStringRef text = NULL;
  SetText(inDictionary->Get(CFSTR("Text"), text) ? text : NULL);
  inDictionary->Get(CFSTR("Paste"), mPaste, true);
  inDictionary->Get(CFSTR("JustDisplay"), mJustDisplay, false);
}

HBaseAction* AInsertText::MergeWith(const HBaseAction* inNext) const {
  XAssert( inNext );
  const auto* keystroke = dynamic_cast<const ASimulateKeystroke*>(inNext);
  if (mPaste || !keystroke) return NULL;
  const UniChar c = keystroke->GetTypedCharacter();
  if (!c) return NULL;
  CFContainer<CFStringRef> text(CreateStringWithFormat(CFSTR("%@%C"), mText.Get(), c));
  auto* merged = new AInsertText;
  merged->SetText(text.Get());
  merged->SetPaste(false);
  return merged;
}

CFStringRef AInsertText::GetTitle() const {
  const CFIndex length = CFStringGetLength(mText.Get());
  if (length == 0) return GetTypeTitle();
  CFIndex lineBreak = -1;
  for (CFIndex i = 0; i < length && lineBreak < 0; ++i) {
    const UniChar c = CFStringGetCharacterAtIndex(mText.Get(), i);
    if (c == '\n' || c == '\r') lineBreak = i;
  }
  CFContainer<CFStringRef> summary;
  if (lineBreak >= 0) {
    CFContainer<CFStringRef> line(CFStringCreateWithSubstring(kCFAllocatorDefault, mText.Get(), CFRangeMake(0, lineBreak)));
    CFCS format(CopyLocalizedString(lineBreak == length - 1 ? CFSTR("aInsertText_SummaryReturnFormat")
                                                            : CFSTR("aInsertText_SummaryFormat")));
    summary.Adopt(CreateStringWithFormat(format.Get(), line.Get()));
  } else if (length > kSummaryLength) {
    CFContainer<CFStringRef> start(
        CFStringCreateWithSubstring(kCFAllocatorDefault, mText.Get(), CFRangeMake(0, kSummaryLength)));
    CFCS format(CopyLocalizedString(CFSTR("aInsertText_SummaryFormat")));
    summary.Adopt(CreateStringWithFormat(format.Get(), start.Get()));
  } else {
    summary = mText;
  }
  CFCS format(CopyLocalizedString(CFSTR("aInsertText_DescriptionFormat")));
  CFCS how(CopyLocalizedString(mPaste ? CFSTR("aInsertText_Pasting") : CFSTR("aInsertText_Typing")));
  return CreateStringWithFormat(format.Get(), summary.Get(), how.Get());
}

float AInsertText::DoAction() {
  float seconds = 0;
  CFContainer<CFStringRef> expanded(ExpandTextTokens(mText.Get(), &seconds));
  mExpandedLength = CFStringGetLength(expanded.Get());
  if (mJustDisplay) {
    CFCS description(CopyLocalizedString(CFSTR("aInsertText_DisplayDescription")));
    DisplayScriptResults(kDisplayResultsWindow, CFSTR("aInsertText_DisplayTitle"), description.Get(), expanded.Get());
  } else {
    mInserter = std::make_unique<InsertText>(mPaste, expanded.Get());
    mInserter->Start();
  }
  return seconds;
}

bool AInsertText::IsActionCompleted() { return !mInserter || mInserter->IsDone(); }

double AInsertText::TimeoutSeconds() const {
  return mInserter ? InsertText::TimeNeeded(mPaste, mExpandedLength) : HBaseAction::TimeoutSeconds();
}
