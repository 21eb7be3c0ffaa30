#include "Triggers/THIDTrigger.h"

#include <set>
#include <vector>

#include "CFMethods/CFFunctions.h"
#include "Carbon/KeyRepeatThresholds.h"
#include "Carbon/MonitorKeyEventSource.h"
#include "Carbon/OSTypes.h"
#include "Defines/ZXIconRegistry.h"
#include "HID/HidDevices.h"
#include "Triggers/TDuplicateMacroChooser.h"
#include "Utility/IOHIDDevice.h"
#include "Utility/SystemDefinedKeys.h"
#include "XCAF/XEventLoopTimer.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kFireTypeNames[] = {CFSTR("Pressed"), CFSTR("WhileDown"), CFSTR("Released"), NULL};
constexpr int kValueBits = 8;

bool gReadDevices = true;

CFStringRef CreateString(const char* inText) { return CFStringCreateWithCString(NULL, inText, kCFStringEncodingUTF8); }

// Movements and codes that are no button: axes, wheels, the hat switch, a mouse's motion and
// the keyboard's error codes.
bool IsIgnored(const qvhid::HidElement& inElement) {
  if (inElement.relative || inElement.bitSize > 32) return true;
  if (inElement.usage == 0 || inElement.usage == 0xFFFF) return true;
  if (inElement.usagePage == 7 && inElement.usage < 4) return true;
  if (inElement.usagePage == 1 && inElement.usage >= 48 && inElement.usage <= 57) return true;
  return false;
}

}  // namespace

THIDTrigger::THIDTrigger(const TTriggerFactory& inFactory)
    : TBaseTrigger(inFactory),
      mElementName(CreateString("None")),
      mElementShortName(CreateString("-")),
      mUseModifiers(true),
      mModifiers(0),
      mFireType(Pressed) {}

THIDTrigger::THIDTrigger(const THIDTrigger& inOther)
    : TBaseTrigger(inOther),
      mElement(inOther.mElement),
      mElementName(inOther.mElementName),
      mElementShortName(inOther.mElementShortName),
      mUseModifiers(inOther.mUseModifiers),
      mModifiers(inOther.mModifiers),
      mFireType(inOther.mFireType) {}

THIDTrigger::~THIDTrigger() { Unregister(); }

void THIDTrigger::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  CFContainer<CFMutableDictionaryRef> element(
      THIDTriggerManager::CreateElementDictionary(mElementName.Get(), mElementShortName.Get(), mElement));
  CFDictionaryApplyFunction(
      element.Get(),
      [](const void* key, const void* value, void* context) {
        CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, value);
      },
      outDictionary);
  outDictionary->SetValue(CFSTR("UseModifiers"), mUseModifiers);
  outDictionary->SetValue(CFSTR("Modifiers"), static_cast<SInt64>(mModifiers));
  outDictionary->SetValue(CFSTR("FireType"), kFireTypeNames[mFireType >= Pressed && mFireType <= Released ? mFireType : Pressed]);
}

void THIDTrigger::LoadFromDictionary(CFDictionaryRef dictionary) {
  CFStringRef name = NULL, shortName = NULL;
  WatchedElement element;
  XThrowIfNot(dictionary->Get( CFSTR("ElementName"), name ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementVendorID"), element.vid ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementProductID"), element.pid ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementDeviceUsagePage"), element.dpage ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementDeviceUsage"), element.dusage ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementUsagePage"), element.epage ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementUsage"), element.eusage ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementCookie"), element.cookie ));
  XThrowIfNot(dictionary->Get( CFSTR("ElementValue"), element.value ));
  mElement = element;
  mElementName.Adopt(CFStringCreateCopy(NULL, name));
  mElementShortName.Adopt(dictionary->Get(CFSTR("ElementShortName"), shortName) ? CFStringCreateCopy(NULL, shortName)
                                                                                 : CreateString("X"));
  dictionary->Get(CFSTR("UseModifiers"), mUseModifiers, true);
  UInt32 modifiers = 0;
  SetModifiers(dictionary->Get(CFSTR("Modifiers"), modifiers) ? modifiers : 0);
  mFireType = static_cast<FireType>(dictionary->Get(CFSTR("FireType"), kFireTypeNames, Pressed));
}

double THIDTrigger::GetRepeatInterval() const { return LMGetKeyRepThresh() / 60.0; }

int THIDTrigger::Compare(const TBaseTrigger* inOther) const {
  const auto* pTrigger = dynamic_cast<const THIDTrigger*>(inOther);
  if (!pTrigger) {
    XAssert( pTrigger );
    return 0;
  }
  const CFOptionFlags options =
      kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareNumerically | kCFCompareForcedOrdering;
  for (auto [mine, theirs] : {std::pair{mElementName.Get(), pTrigger->mElementName.Get()},
                              std::pair{mElementShortName.Get(), pTrigger->mElementShortName.Get()}}) {
    const CFComparisonResult order = CFStringCompare(mine, theirs, options);
    if (order != kCFCompareEqualTo) return order < 0 ? -1 : 1;
  }
  if (mElement < pTrigger->mElement) return -1;
  if (pTrigger->mElement < mElement) return 1;
  if (int order = CompareValues(mUseModifiers, pTrigger->mUseModifiers)) return order;
  if (mUseModifiers)
    if (int order = CompareValues(mModifiers, pTrigger->mModifiers)) return order;
  return CompareValues(static_cast<UInt32>(mFireType), static_cast<UInt32>(pTrigger->mFireType));
}

CFStringRef THIDTrigger::GetTitle() const { return CopyLocalizedString(CFSTR("tHIDTriggerTitle")); }

CFStringRef THIDTrigger::GetDescription() const {
  static const CFStringRef kFormatKeys[] = {CFSTR("tHIDTriggerDescPressedFormat"), CFSTR("tHIDTriggerDescWhileDownFormat"),
                                            CFSTR("tHIDTriggerDescReleasedFormat")};
  SInt32 fireType = mFireType;
  if (fireType < Pressed || fireType > Released) {
    XAssert( false );
    fireType = Pressed;
  }
  CFCS modifiers(mUseModifiers ? SystemDefinedKeys::CopyModifiersString(mModifiers) : CreateEmptyString());
  CFCS text(CreateStringWithFormat(CFSTR("%@%@"), modifiers.Get(), mElementName.Get()));
  CFCS format(CopyLocalizedString(kFormatKeys[fireType]));
  return CreateStringWithFormat(format.Get(), text.Get());
}

CFStringRef THIDTrigger::GetShortDescription() const {
  CFCS modifiers(mUseModifiers ? SystemDefinedKeys::CopyModifiersString(mModifiers) : CreateEmptyString());
  CFCS text(CreateStringWithFormat(CFSTR("%@%@"), modifiers.Get(), mElementShortName.Get()));
  CFCS format(CopyLocalizedString(CFSTR("tHIDTriggerShortDescFormat")));
  return CreateStringWithFormat(format.Get(), text.Get());
}

// The manager.

// The 0.1 s after a release in which another button's release makes the learning fail.
class THIDTriggerManager::LearnTimer : public XEventLoopTimer {
 public:
  explicit LearnTimer(THIDTriggerManager& inManager)
      : XEventLoopTimer(GetMainEventLoop(), kEventDurationForever, kEventDurationForever), mManager(inManager) {}
  void Fire() override { mManager.FinishLearning(); }

 private:
  THIDTriggerManager& mManager;
};

CFMutableDictionaryRef THIDTriggerManager::CreateElementDictionary(CFStringRef inName, CFStringRef inShortName,
                                                                   const WatchedElement& inElement) {
  CFMutableDictionaryRef dictionary = CreateMutableDictionary(0);
  dictionary->SetValue(CFSTR("ElementName"), inName);
  dictionary->SetValue(CFSTR("ElementShortName"), inShortName);
  dictionary->SetValue(CFSTR("ElementVendorID"), static_cast<SInt64>(inElement.vid));
  dictionary->SetValue(CFSTR("ElementProductID"), static_cast<SInt64>(inElement.pid));
  dictionary->SetValue(CFSTR("ElementDeviceUsagePage"), static_cast<SInt64>(inElement.dpage));
  dictionary->SetValue(CFSTR("ElementDeviceUsage"), static_cast<SInt64>(inElement.dusage));
  dictionary->SetValue(CFSTR("ElementUsagePage"), static_cast<SInt64>(inElement.epage));
  dictionary->SetValue(CFSTR("ElementUsage"), static_cast<SInt64>(inElement.eusage));
  dictionary->SetValue(CFSTR("ElementCookie"), static_cast<SInt64>(inElement.cookie));
  dictionary->SetValue(CFSTR("ElementValue"), static_cast<SInt64>(inElement.value));
  return dictionary;
}

THIDTriggerManager::THIDTriggerManager() : mLearnTimer(std::make_unique<LearnTimer>(*this)) {
  AddObserver(CFSTR("ZX_CheckIfHIDListenerCanStop"));
}

THIDTriggerManager::~THIDTriggerManager() { RemoveAllObservers(); }

void THIDTriggerManager::SetDeviceReadingForTesting(bool inRead) { gReadDevices = inRead; }

void THIDTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  auto* theTrigger = dynamic_cast<THIDTrigger*>(inTrigger);
  if (!theTrigger) return;
  if (XLogCategoryEnabled("HID")) {
    CFCS description(theTrigger->GetDescription());
    CFCS macro(theTrigger->CopyMacroName());
    XLog("HID", CFSTR("Register HID key %@, macro name %@"), description.Get(), macro.IsValid() ? macro.Get() : CFSTR("-"));
  }
  StartWatchingHIDDevices();
  const WatchedElement& we = theTrigger->GetElement();
  XAssert( !mRegistered[we].ContainsValue( theTrigger->GetSerialNumber() ) );
  mRegistered[we].AddValue(theTrigger->GetSerialNumber());
  ++mRegisteredCount[we.WithValue(0)];
}

void THIDTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  auto* theTrigger = dynamic_cast<THIDTrigger*>(inTrigger);
  if (!theTrigger) return;
  const WatchedElement& we = theTrigger->GetElement();
  auto wei = mRegistered.find(we);
  if (wei == mRegistered.end()) {
    XAssert( wei != mRegistered.end() );
    return;
  }
  XAssert( wei->second.ContainsValue( theTrigger->GetSerialNumber() ) );
  wei->second.RemoveValue(theTrigger->GetSerialNumber());
  if (wei->second.mSet.empty()) mRegistered.erase(wei);
  auto we0i = mRegisteredCount.find(we.WithValue(0));
  XAssert( we0i != mRegisteredCount.end() );
  if (we0i != mRegisteredCount.end() && --we0i->second <= 0) mRegisteredCount.erase(we0i);
  if (mRegistered.empty()) PostNotificationDelayed(CFSTR("ZX_CheckIfHIDListenerCanStop"), NULL, kStopDelaySeconds);
}

void THIDTriggerManager::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (CFStringCompare(inName, CFSTR("ZX_CheckIfHIDListenerCanStop"), 0) == kCFCompareEqualTo && mRegistered.empty() &&
      !mLearning)
    StopWatchingHIDDevices();
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}

void THIDTriggerManager::StartWatchingHIDDevices() {
  if (mWatching) return;
  XLog("display", CFSTR("Start Watching HID Devices"));
  mWatching = true;
  if (!gReadDevices) return;
  auto values = [this](const qvhid::HidDevice& inDevice, const qvhid::HidElement& inElement, int64_t inValue) {
    HandleDeviceValue(inDevice, inElement, inValue);
  };
  auto removed = [this](const qvhid::HidDevice& inDevice) { HandleDeviceRemoved(inDevice); };
  mDevices = std::make_unique<qvhid::HidDevices>(values, removed);
}

void THIDTriggerManager::StopWatchingHIDDevices() {
  if (!mWatching) return;
  XLog("display", CFSTR("Stop Watching HID Devices"));
  mDevices.reset();
  mWatching = false;
  mPressed.clear();
  mPressedCount.clear();
}

namespace {

WatchedElement DeviceOf(const qvhid::HidDevice& inDevice) {
  WatchedElement e;
  e.vid = inDevice.Info().vendorId;
  e.pid = inDevice.Info().productId;
  e.dpage = inDevice.Descriptor().usagePage;
  e.dusage = inDevice.Descriptor().usage;
  return e;
}

}  // namespace

void THIDTriggerManager::HandleDeviceValue(const qvhid::HidDevice& inDevice, const qvhid::HidElement& inElement,
                                           int64_t inValue) {
  if (IsIgnored(inElement)) return;
  WatchedElement e = DeviceOf(inDevice);
  e.epage = inElement.usagePage;
  e.eusage = inElement.usage;
  e.cookie = inElement.cookie;
  e.value = static_cast<UInt32>(inValue);
  if (!mLearning) {
    HandleValue(e);
    return;
  }
  if (!inDevice.IsKeyboard()) Learn(inDevice, e);
}

void THIDTriggerManager::StartLearning(LearnAnswer inAnswer) {
  XLog("HID", CFSTR("Watch For HID Triggers"));
  mLearnAnswer = std::move(inAnswer);
  if (mLearning) return;
  // Held buttons never see their release while learning: they are released now.
  std::vector<WatchedElement> held;
  for (const auto& [element, count] : mPressedCount) held.push_back(element);
  for (const WatchedElement& element : held) HandleValue(element.WithValue(0));
  mLearning = true;
  StartWatchingHIDDevices();
  mPressed.clear();
  mPressedCount.clear();
  mLearnMap.clear();
}

void THIDTriggerManager::StopLearning() {
  XLog("HID", CFSTR("Stop Watching For HID Triggers"));
  if (!mLearning) return;
  mLearning = false;
  mLearnMap.clear();
  mLearnAnswer = nullptr;
  mLearnTimer->SetNextFireTime(kEventDurationForever);
  if (mRegistered.empty()) PostNotificationDelayed(CFSTR("ZX_CheckIfHIDListenerCanStop"), NULL, kStopDelaySeconds);
}

void THIDTriggerManager::Learn(const qvhid::HidDevice& inDevice, const WatchedElement& inEvent) {
  const UInt32 V = inEvent.value;
  const WatchedElement E = inEvent.WithValue(0);
  if (V == 0) {
    for (int b = 0; b < kValueBits; ++b) {
      auto entry = mLearnMap.find(E.WithValue(1u << b));
      if (entry == mLearnMap.end() || entry->second.state != 1) continue;
      entry->second.state = 2;
      mLearnTimer->SetNextFireTime(0.1);
    }
    return;
  }
  if (V & (V - 1)) return;  // more than one bit: no single button
  const WatchedElement bit = E.WithValue(V);
  auto entry = mLearnMap.find(bit);
  if (entry != mLearnMap.end()) {
    entry->second.state = 1;
    return;
  }
  IOHIDDevice::DeviceFacts facts;
  facts.vendorID = inEvent.vid;
  facts.productID = inEvent.pid;
  CFCS product(inDevice.Info().name.empty() ? NULL : CreateString(inDevice.Info().name.c_str()));
  facts.product = product.Get();
  facts.usagePage = inEvent.dpage;
  facts.usage = inEvent.dusage;
  LearnEntry learned;
  learned.name.Adopt(IOHIDDevice::CopyElementDescription(facts, inEvent.epage, inEvent.eusage, inEvent.cookie, V, false));
  learned.shortName.Adopt(IOHIDDevice::CopyElementDescription(facts, inEvent.epage, inEvent.eusage, inEvent.cookie, V, true));
  learned.element = bit;
  learned.state = 1;
  XLog("HID", CFSTR("Possible press %@"), learned.name.Get());
  mLearnMap.emplace(bit, std::move(learned));
}

void THIDTriggerManager::FinishLearning() {
  if (!mLearning) return;
  const LearnEntry* only = NULL;
  int released = 0;
  for (const auto& [element, entry] : mLearnMap)
    if (entry.state == 2) {
      ++released;
      only = &entry;
    }
  CFContainer<CFMutableDictionaryRef> dictionary(
      released == 1 ? CreateElementDictionary(only->name.Get(), only->shortName.Get(), only->element) : NULL);
  mLearnMap.clear();
  if (mLearnAnswer) mLearnAnswer(dictionary.Get());
}

void THIDTriggerManager::HandleDeviceRemoved(const qvhid::HidDevice& inDevice) { HandleDeviceRemoved(DeviceOf(inDevice)); }

void THIDTriggerManager::HandleValue(const WatchedElement& inEvent) {
  const WatchedElement E = inEvent.WithValue(0);
  const UInt32 V = inEvent.value;
  // Releases: every pressed bit that is clear now.
  if (mPressedCount.count(E)) {
    for (int b = 0; b < kValueBits; ++b) {
      if (V & (1u << b)) continue;
      auto pressed = mPressed.find(E.WithValue(1u << b));
      if (pressed == mPressed.end()) continue;
      const XSerialSet<unsigned int> serials = pressed->second;
      mPressed.erase(pressed);
      if (--mPressedCount[E] <= 0) mPressedCount.erase(E);
      HIDPressedReleasedForTriggers(false, serials);
    }
  }
  if (!mRegisteredCount.count(E)) return;
  // Presses: a bit that has just come on. One that stays on from the last report is held, not
  // pressed again.
  for (int b = 0; b < kValueBits; ++b) {
    if (!(V & (1u << b))) continue;
    const WatchedElement bit = E.WithValue(1u << b);
    if (mPressed.count(bit)) continue;
    auto registered = mRegistered.find(bit);
    if (registered == mRegistered.end()) continue;
    const XSerialSet<unsigned int> serials = registered->second;
    ++mPressedCount[E];
    mPressed[bit] = serials;
    HIDPressedReleasedForTriggers(true, serials);
  }
}

void THIDTriggerManager::HandleDeviceRemoved(const WatchedElement& inDevice) {
  // A button held as its device goes never reports its release: it is released here, so that
  // no trigger repeats for ever.
  std::vector<WatchedElement> elements;
  for (const auto& [element, count] : mPressedCount)
    if (element.SameDevice(inDevice)) elements.push_back(element);
  for (const WatchedElement& element : elements) HandleValue(element.WithValue(0));
}

void THIDTriggerManager::HIDPressedReleasedForTriggers(bool inPressed, const XSerialSet<unsigned int>& inSerials) {
  if (inPressed) PostNotification(CFSTR("ZX_ClearTypedStringSequence"), NULL, true);
  const UInt32 held = GetCurrentKeyModifiers();
  std::vector<THIDTrigger*> toFire;
  for (unsigned int serial : inSerials.mSet) {
    auto* pTrigger = dynamic_cast<THIDTrigger*>(GetTrigger(serial));
    if (!pTrigger) {
      XAssert( pTrigger );
      continue;
    }
    if (XLogCategoryEnabled("HID")) {
      CFCS description(pTrigger->GetDescription());
      XLog("HID", CFSTR("HIDPressedReleasedForTriggers pressed %d %@ (fire type %d)"), inPressed, description.Get(),
           static_cast<int>(pTrigger->GetFireType()));
    }
    const bool modifiersMatch = pTrigger->ModifiersMatch(held);
    switch (pTrigger->GetFireType()) {
      case THIDTrigger::WhileDown:
        if (inPressed && modifiersMatch)
          pTrigger->Engage(true, kKeyRepeatThreshold, kKeyRepeatInterval, kNoRepeatTimeLimit);
        else if (!inPressed && pTrigger->IsTriggerEngaged())
          pTrigger->Disengage();
        break;
      case THIDTrigger::Released:
        if (!inPressed && modifiersMatch) toFire.push_back(pTrigger);
        break;
      default:
        XAssert( pTrigger->GetFireType() == THIDTrigger::Pressed );
        if (inPressed && modifiersMatch) toFire.push_back(pTrigger);
        break;
    }
  }
  TDuplicateMacroChooser::FireOrOffer(std::vector<TBaseTrigger*>(toFire.begin(), toFire.end()),
                                      [](TBaseTrigger& inFirst) { return inFirst.GetShortDescription(); });
}

THIDTriggerFactory::THIDTriggerFactory() : TTriggerFactory(XIconSignature(kZXIconCreator, MakeOSType("HIDD"))) {}
