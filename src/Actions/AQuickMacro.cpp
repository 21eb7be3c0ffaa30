#include "Actions/AQuickMacro.h"

#include "Carbon/CarbonEvents.h"
#include "CFMethods/CFFunctions.h"
#include "Utility/SystemDefinedKeys.h"
#include "XCAF/XException.h"

namespace {

AQuickMacro::RecordingToggle& TheRecordingToggle() {
  static AQuickMacro::RecordingToggle sToggle;
  return sToggle;
}

}  // namespace

AQuickMacro::AQuickMacro()
    : mQuickMacroUID(CreateUUIDString()),
      mKeyCode(SystemDefinedKeys::GetFKeyCode(1)),
      mModifiers(optionKey),
      mEnableRepeat(true),
      mAddToMacroPalette(false),
      mAddToStatusMenu(false) {}

AQuickMacro::AQuickMacro(const AQuickMacro& inOther)
    : HBaseAction(inOther),
      mQuickMacroUID(inOther.mQuickMacroUID),
      mKeyCode(inOther.mKeyCode),
      mModifiers(inOther.mModifiers),
      mEnableRepeat(inOther.mEnableRepeat),
      mAddToMacroPalette(inOther.mAddToMacroPalette),
      mAddToStatusMenu(inOther.mAddToStatusMenu) {}

void AQuickMacro::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("QuickMacroUID"), mQuickMacroUID.Get());
  outDictionary->SetValue(CFSTR("KeyCode"), static_cast<SInt64>(mKeyCode));
  outDictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(mModifiers));
  outDictionary->SetValue(CFSTR("EnableRepeat"), mEnableRepeat);
  outDictionary->SetValue(CFSTR("AddToMacroPalette"), mAddToMacroPalette);
  outDictionary->SetValue(CFSTR("AddToStatusMenu"), mAddToStatusMenu);
}

void AQuickMacro::LoadFromDictionary(CFDictionaryRef dictionary) {
  CFStringRef uid = NULL;
  if (dictionary->Get(CFSTR("QuickMacroUID"), uid) || dictionary->Get(CFSTR("UID"), uid))
    mQuickMacroUID.Adopt(CFStringCreateCopy(kCFAllocatorDefault, uid));
  XThrowIfNot(dictionary->Get( CFSTR("KeyCode"), mKeyCode ));
  XThrowIfNot(dictionary->Get( CFSTR("Modifiers"), mModifiers ));
  dictionary->Get(CFSTR("EnableRepeat"), mEnableRepeat, true);
  dictionary->Get(CFSTR("AddToMacroPalette"), mAddToMacroPalette, false);
  dictionary->Get(CFSTR("AddToStatusMenu"), mAddToStatusMenu, false);
}

CFStringRef AQuickMacro::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("aQuickMacro_DescriptionFormat")));
  CFCS hotKey(SystemDefinedKeys::CopyHotKeyString(mKeyCode, mModifiers, true));
  return CreateStringWithFormat(format.Get(), hotKey.Get());
}

float AQuickMacro::DoAction() {
  if (const RecordingToggle toggle = TheRecordingToggle()) toggle(mQuickMacroUID.Get());
  return 30.0f;
}

void AQuickMacro::SetRecordingToggle(RecordingToggle inToggle) { TheRecordingToggle() = std::move(inToggle); }
