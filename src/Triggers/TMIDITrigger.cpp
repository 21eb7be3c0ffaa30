#include "Triggers/TMIDITrigger.h"

#include <set>

#include "CFMethods/CFFunctions.h"
#include "Carbon/KeyRepeatThresholds.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "MIDI/MidiInput.h"
#include "MIDI/MidiSequencer.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kFireTypeNames[] = {CFSTR("Pressed"), CFSTR("WhileDown"), CFSTR("Released"), NULL};

constexpr char kClientName[] = "Quorvane";

TMIDITriggerManager::SequencerOpener gOpenerForTesting = NULL;

CFStringRef CreateString(const std::string& inText) {
  return CFStringCreateWithCString(NULL, inText.c_str(), kCFStringEncodingUTF8);
}

}  // namespace

TMIDITrigger::TMIDITrigger(const TTriggerFactory& inFactory)
    : TBaseTrigger(inFactory), mDevice(CFStringCreateCopy(NULL, kAnyMIDIDevice)), mChannel(0), mNote(0), mFireType(Pressed) {}

TMIDITrigger::TMIDITrigger(const TMIDITrigger& inOther)
    : TBaseTrigger(inOther),
      mDevice(inOther.mDevice),
      mChannel(inOther.mChannel),
      mNote(inOther.mNote),
      mFireType(inOther.mFireType) {}

TMIDITrigger::~TMIDITrigger() { Unregister(); }

void TMIDITrigger::SetDevice(CFStringRef inDevice) {
  mDevice.Adopt(CFStringCreateCopy(NULL, inDevice ? inDevice : kAnyMIDIDevice));
}

void TMIDITrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("Device"), mDevice.Get());
  outDictionary->SetValue(CFSTR("Channel"), static_cast<SInt64>(mChannel));
  outDictionary->SetValue(CFSTR("Note"), static_cast<SInt64>(mNote));
  outDictionary->SetValue(CFSTR("FireType"), kFireTypeNames[mFireType >= Pressed && mFireType <= Released ? mFireType : Pressed]);
}

void TMIDITrigger::LoadFromDictionary(CFDictionaryRef dictionary) {
  CFStringRef device = NULL;
  XThrowIfNot(dictionary->Get( CFSTR("Device"), device ));
  XThrowIfNot(dictionary->Get( CFSTR("Channel"), mChannel ));
  XThrowIfNot(dictionary->Get( CFSTR("Note"), mNote ));
  SetDevice(device);
  mFireType = static_cast<FireType>(dictionary->Get(CFSTR("FireType"), kFireTypeNames, Pressed));
}

double TMIDITrigger::GetRepeatInterval() const { return LMGetKeyRepThresh() / 60.0; }

int TMIDITrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const TMIDITrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  const CFComparisonResult byDevice =
      CFStringCompare(mDevice.Get(), pTrigger->mDevice.Get(), kCFCompareLocalized | kCFCompareForcedOrdering);
  if (byDevice != kCFCompareEqualTo) return byDevice < 0 ? -1 : 1;
  if (int order = CompareValues(mChannel, pTrigger->mChannel)) return order;
  if (int order = CompareValues(mNote, pTrigger->mNote)) return order;
  return CompareValues(static_cast<UInt32>(mFireType), static_cast<UInt32>(pTrigger->mFireType));
}

CFStringRef TMIDITrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tMIDITriggerTitle")); }

CFStringRef TMIDITrigger::GetDescription() const {
  static const CFStringRef kFormatKeys[] = {CFSTR("tMIDITriggerDescPressedFormat"), CFSTR("tMIDITriggerDescWhileDownFormat"),
                                            CFSTR("tMIDITriggerDescReleasedFormat")};
  SInt32 fireType = mFireType;
  if (fireType < Pressed || fireType > Released) {
    XAssert( false );
    fireType = Pressed;
  }
  CFCS format(CopyLocalizedString(kFormatKeys[fireType]));
  CFStringRef description = CreateStringWithFormat(format.Get(), static_cast<int>(mNote));
  XAssert( description != NULL );
  return description;
}

CFStringRef TMIDITrigger::GetShortDescription() const {
  CFCS format(CopyLocalizedString(CFSTR("tMIDITriggerShortDescFormat")));
  CFStringRef description = CreateStringWithFormat(format.Get(), static_cast<int>(mNote));
  XAssert( description != NULL );
  return description;
}

void TMIDITrigger::HandleNote(CFStringRef inDevice, UInt32 inChannel, UInt32 inNote, UInt32 inVelocity) {
  const bool anyDevice = CFStringCompare(mDevice.Get(), kAnyMIDIDevice, 0) == kCFCompareEqualTo;
  if (!anyDevice && CFStringCompare(mDevice.Get(), inDevice, kCFCompareLocalized | kCFCompareForcedOrdering) != kCFCompareEqualTo)
    return;
  if ((mChannel != 0 && mChannel != inChannel) || mNote != inNote) return;
  const long serial = static_cast<long>(GetSerialNumber());
  const bool pressed = inVelocity > 0;
  switch (mFireType) {
    case WhileDown:
      if (pressed) {
        XLog("MIDI", CFSTR("Engage MIDI Trigger %ld"), serial);
        Engage(true, kKeyRepeatThreshold, kKeyRepeatInterval, kNoRepeatTimeLimit);
      } else {
        XLog("MIDI", CFSTR("Release MIDI Trigger %ld"), serial);
        Disengage();
      }
      break;
    case Released:
      if (!pressed) {
        XLog("MIDI", CFSTR("Fire MIDI Trigger %ld"), serial);
        Fire();
      }
      break;
    default:
      if (pressed) {
        XLog("MIDI", CFSTR("Fire MIDI Trigger %ld"), serial);
        Fire();
      }
      break;
  }
}

TMIDITriggerManager::TMIDITriggerManager() = default;

TMIDITriggerManager::~TMIDITriggerManager() = default;

void TMIDITriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  if (!CastTrigger(inTrigger)) return;
  if (!mInput) {
    auto opener = [](std::string& outError) {
      return gOpenerForTesting ? gOpenerForTesting(outError) : qvmidi::OpenAlsaSequencer(kClientName, outError);
    };
    auto handler = [this](const std::string& inDevice, unsigned inChannel, unsigned inNote, unsigned inVelocity) {
      CFCS device(CreateString(inDevice));
      HandleMIDINote(device.Get(), inChannel, inNote, inVelocity);
    };
    mInput = std::make_unique<qvmidi::MidiInput>(opener, handler);
  }
  mRegistered.AddValue(inTrigger->GetSerialNumber());
  XLog("MIDI", CFSTR("RegisterTrigger MIDI Trigger %ld"), static_cast<long>(inTrigger->GetSerialNumber()));
}

void TMIDITriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  mRegistered.RemoveValue(inTrigger->GetSerialNumber());
  XLog("MIDI", CFSTR("UnregisterTrigger MIDI Trigger %ld"), static_cast<long>(inTrigger->GetSerialNumber()));
}

void TMIDITriggerManager::HandleMIDINote(CFStringRef inDevice, UInt32 inChannel, UInt32 inNote, UInt32 inVelocity) {
  const std::set<unsigned int> serials = mRegistered.mSet;
  for (unsigned int serial : serials) {
    if (!mRegistered.ContainsValue(serial)) continue;
    auto* pTrigger = dynamic_cast<TMIDITrigger*>(GetTrigger(serial));
    if (!pTrigger) {
      XAssert( pTrigger );
      XLog("MIDI", CFSTR("Lost MIDI Trigger %ld"), static_cast<long>(serial));
      continue;
    }
    pTrigger->HandleNote(inDevice, inChannel, inNote, inVelocity);
  }
}

void TMIDITriggerManager::SetSequencerOpenerForTesting(SequencerOpener inOpener) { gOpenerForTesting = inOpener; }

void TMIDITriggerManager::ResetInputForTesting() { mInput.reset(); }

TMIDITriggerFactory::TMIDITriggerFactory() : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("MIDI"))) {}
