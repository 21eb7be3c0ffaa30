#include "Actions/ANamedClipboardActions.h"

#include <memory>

#include "Carbon/EventLoopTimers.h"
#include "CFMethods/CFFunctions.h"
#include "CoreGraphics/CGEventPosting.h"
#include "Utility/SystemDefinedKeys.h"
#include "Utility/UCGRemoteControl.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/XClipboardDataSet.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XErrorHandler.h"

namespace {

const CFStringRef kOperationNames[] = {CFSTR("Cut"), CFSTR("Copy"), CFSTR("Paste"), NULL};

// One delay for every such action, read at each run.
double gClipboardDelay = 0.2;
// How much longer than twice the delay a cut or copy waits for the clipboard to change.
constexpr double kCutCopyChangeWait = 4.0;

CSClipboardDataSet* FindNamedClipboard(CFStringRef inUID) {
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  return domain ? domain->FindByUID(inUID) : NULL;
}

// The editing shortcut of the character (x, c or v) in the front application.
void PostEditingKey(UniChar inCharacter) {
  SimulateKeystroke(kEditingShortcutModifiers, SystemDefinedKeys::GetKeyCodeFromUniChar(inCharacter), true);
}

CFStringRef CreateTitleWithName(CFStringRef inFormatKey, const ANamedClipboardReference& inReference) {
  CFCS format(CopyLocalizedString(inFormatKey));
  CFCS name(inReference.CopyDisplayName());
  return CreateStringWithFormat(format.Get(), name.Get());
}

// The named clipboard takes a copy of the current clipboard's contents.
bool SaveCurrentClipboardInto(CFStringRef inUID) {
  CSClipboardDataSet* clipboard = FindNamedClipboard(inUID);
  if (!clipboard) return false;
  std::unique_ptr<XClipboardDataSet> current(XClipboardHistory::Copy(0));
  if (current) clipboard->SetData(*current);
  CSClipboardDomain::GetDomain()->NoteChanged(CFSTR("EngineAction"));
  return true;
}

}  // namespace

ANamedClipboardReference::ANamedClipboardReference()
    : mUID(CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""))),
      mDisplayName(CopyLocalizedString(CFSTR("DefaultClipboardName"))) {}

void ANamedClipboardReference::Save(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Name"), mUID.Get());
  outDictionary->SetValue(CFSTR("RedundandDisplayName"), mDisplayName.Get());
}

void ANamedClipboardReference::Load(CFDictionaryRef inDictionary) {
  CSClipboardDomain::ReadClipboardReference(inDictionary, mUID, mDisplayName);
}

CFStringRef ANamedClipboardReference::CopyDisplayName() const {
  return CSClipboardDomain::CopyDisplayNameOfUID(mUID.Get());
}

void ANamedClipboardReference::SetUID(CFStringRef inUID) {
  mUID.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inUID ? inUID : CFSTR("")));
  mDisplayName.Adopt(CopyDisplayName());
}

void AClipboardSwitcherMacroAction::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Action"), kOperationNames[mOperation <= kPaste ? mOperation : kPaste]);
  mReference.Save(outDictionary);
}

void AClipboardSwitcherMacroAction::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mOperation = UInt32(inDictionary->Get(CFSTR("Action"), kOperationNames, kPaste));
  mReference.Load(inDictionary);
}

CFStringRef AClipboardSwitcherMacroAction::GetTitle() const {
  switch (mOperation) {
    case kCut: return CreateTitleWithName(CFSTR("aCSMacroAction_CutFormat"), mReference);
    case kCopy: return CreateTitleWithName(CFSTR("aCSMacroAction_CopyFormat"), mReference);
    case kPaste: return CreateTitleWithName(CFSTR("aCSMacroAction_PasteFormat"), mReference);
    default: return GetTypeTitle();
  }
}

float AClipboardSwitcherMacroAction::DoAction() {
  mStep = kIdle;
  gClipboardDelay = GetClipboardDelay();
  float saved = 0.0f;
  if (CSClipboardDataSet* clipboard = FindNamedClipboard(mReference.GetUID())) {
    if (mOperation == kPaste) {
      SetCurrentClipboard(*clipboard);
      PostEditingKey('v');
      mStep = kPastedWaiting;
      saved = 20.0f;
    } else {
      XClipboardHistory::StartWatching();
      mChangeCountAtKey = XClipboardHistory::GetChangeCount();
      PostEditingKey(mOperation == kCut ? 'x' : 'c');
      mStep = kCutCopiedWaiting;
    }
  }
  mStartTime = GetCurrentEventTime();
  return saved;
}

bool AClipboardSwitcherMacroAction::IsActionCompleted() {
  const double elapsed = GetCurrentEventTime() - mStartTime;
  switch (mStep) {
    case kPastedWaiting:
      if (elapsed > gClipboardDelay) {
        mStep = kPastedSettling;
        mStartTime = GetCurrentEventTime();
      }
      break;
    case kPastedSettling:
      if (elapsed > gClipboardDelay) mStep = kIdle;
      break;
    case kCutCopiedWaiting:
      if (elapsed > 2 * gClipboardDelay) {
        // The front application has had its time to put the cut or copied text on the clipboard;
        // what was there before the key is never taken for it.
        CheckClipboardChanged();
        if (XClipboardHistory::GetChangeCount() != mChangeCountAtKey) {
          SaveCurrentClipboardInto(mReference.GetUID());
          mStep = kIdle;
        } else if (elapsed > 2 * gClipboardDelay + kCutCopyChangeWait) {
          XLog("always", CFSTR("ClipboardSwitcherMacroAction: the clipboard did not change after the %@ key; "
                               "the named clipboard is left as it was"),
               mOperation == kCut ? CFSTR("cut") : CFSTR("copy"));
          mStep = kIdle;
        }
      }
      break;
    default:
      break;
  }
  return mStep == kIdle;
}

CFStringRef ASaveClipboardToNamedClipboard::GetTitle() const {
  return CreateTitleWithName(CFSTR("aSaveClipboardToNamedClipboardFormat"), mReference);
}

float ASaveClipboardToNamedClipboard::DoAction() { return SaveCurrentClipboardInto(mReference.GetUID()) ? 20.0f : 0.0f; }

CFStringRef ASetClipboardToNamedClipboard::GetTitle() const {
  return CreateTitleWithName(CFSTR("aSetClipboardToNamedClipboardFormat"), mReference);
}

float ASetClipboardToNamedClipboard::DoAction() {
  CSClipboardDataSet* clipboard = FindNamedClipboard(mReference.GetUID());
  if (!clipboard) return 0.0f;
  SetCurrentClipboard(*clipboard);
  return 20.0f;
}

void ASetClipboardToPastClipboard::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  CFContainer<CFNumberRef> past(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &mPast));
  outDictionary->SetValue(CFSTR("Past"), past.Get());
}

void ASetClipboardToPastClipboard::LoadFromDictionary(CFDictionaryRef inDictionary) {
  if (!inDictionary->Get(CFSTR("Past"), mPast)) mPast = 1;
}

CFStringRef ASetClipboardToPastClipboard::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("aSetClipboardToPastClipboardFormat")));
  return CreateStringWithFormat(format.Get(), int(mPast));
}

float ASetClipboardToPastClipboard::DoAction() {
  const CFIndex count = XClipboardHistory::Count();
  if (count < 1) return 0.0f;
  CFIndex index = mPast;
  if (index >= count) index = count - 1;
  XClipboardDataSet* entry = XClipboardHistory::Get(index);
  if (!entry) return 0.0f;
  SetCurrentClipboard(*entry);
  return 20.0f;
}
