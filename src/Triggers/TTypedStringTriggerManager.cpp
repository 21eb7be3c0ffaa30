#include "Triggers/TTypedStringTriggerManager.h"

#include <vector>

#include "Carbon/MonitorKeyEventSource.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTypedStringTrigger.h"
#include "Utility/SystemDefinedKeys.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

const EventTypeSpec kWatchedEvents[] = {{kEventClassKeyboard, kEventRawKeyDown},
                                        {kEventClassKeyboard, kEventRawKeyRepeat},
                                        {kEventClassMouse, kEventMouseDown}};
const CFStringRef kWatchedNames[] = {CFSTR("ZX_HotKeyTriggerPressed"), CFSTR("ZX_ClearTypedStringSequence"),
                                     CFSTR("ZX_ClearTypedStringSequenceAndNextKey")};

constexpr UInt32 kKeyReturn = 36, kKeyTab = 48, kKeySpace = 49, kKeyKeypadEnter = 76;
constexpr UniChar kETX = 0x03;  // the Enter key in a trigger's string

// A Return typed (CR) matches a line feed in a trigger's string, and the other way round.
std::u16string KeyOf(const std::u16string& inText) {
  std::u16string key = inText;
  for (char16_t& c : key)
    if (c == u'\r') c = u'\n';
  return key;
}

std::u16string TextOf(CFStringRef inString) {
  const CFIndex length = CFStringGetLength(inString);
  std::u16string text(static_cast<size_t>(length), u'\0');
  if (length > 0) CFStringGetCharacters(inString, CFRangeMake(0, length), reinterpret_cast<UniChar*>(text.data()));
  return text;
}

bool Is(CFStringRef inName, CFStringRef inOther) { return CFStringCompare(inName, inOther, 0) == kCFCompareEqualTo; }

}  // namespace

TTypedStringTriggerManager::TTypedStringTriggerManager()
    : XEventLoopTimer(GetMainEventLoop(), kEventDurationForever, kEventDurationForever) {}

TTypedStringTriggerManager::~TTypedStringTriggerManager() {
  StopListening();
  RemoveAllObservers();
}

void TTypedStringTriggerManager::SuspendHotKeys() {
  mHotKeysEnabled = false;
  ZapCurrentTypedSequence("disabled hot keys");
}

void TTypedStringTriggerManager::ResumeHotKeys() {
  mHotKeysEnabled = true;
  ZapCurrentTypedSequence("enabled hot keys");
}

void TTypedStringTriggerManager::RegisterTrigger(TBaseTrigger* inTrigger) {
  auto* trigger = dynamic_cast<TTypedStringTrigger*>(inTrigger);
  if (!trigger) return;
  const std::u16string text = TextOf(trigger->GetTypedString());
  // A string too long to be typed into the sequence can never match: it is counted, so that
  // registering and unregistering balance, but filed nowhere.
  if (text.size() <= static_cast<size_t>(kMaxTypedStringLength))
    mTypedStringMap[text.size()].emplace(KeyOf(text), trigger);
  else
    XLog("TypedString", CFSTR("A typed string of %ld characters can never match (at most %ld)"),
         static_cast<long>(text.size()), static_cast<long>(kMaxTypedStringLength));
  if (mRegisteredCount++ == 0) StartListening();
}

void TTypedStringTriggerManager::UnregisterTrigger(TBaseTrigger* inTrigger) {
  auto* trigger = dynamic_cast<TTypedStringTrigger*>(inTrigger);
  if (!trigger) return;
  const std::u16string text = TextOf(trigger->GetTypedString());
  if (text.size() <= static_cast<size_t>(kMaxTypedStringLength)) {
    auto& map = mTypedStringMap[text.size()];
    auto range = map.equal_range(KeyOf(text));
    auto p = range.first;
    while (p != range.second && p->second != trigger) ++p;
    XAssert( p != range.second );
    if (p != range.second) map.erase(p);
  }
  XAssert( mRegisteredCount > 0 );
  if (mRegisteredCount > 0 && --mRegisteredCount == 0) StopListening();
}

void TTypedStringTriggerManager::StartListening() {
  if (mListening) return;
  ZapCurrentTypedSequence("we started listening");
  AddEventTypes(3, kWatchedEvents);
  AcquireMonitorKeyEvents();
  for (CFStringRef name : kWatchedNames) AddObserver(name);
  mListening = true;
}

void TTypedStringTriggerManager::StopListening() {
  if (!mListening) return;
  RemoveEventTypes(3, kWatchedEvents);
  ReleaseMonitorKeyEvents();
  for (CFStringRef name : kWatchedNames) RemoveObserver(name);
  mListening = false;
  ZapCurrentTypedSequence("we stopped listening");
}

void TTypedStringTriggerManager::ZapCurrentTypedSequence(const char* inReason) {
  // The reason and how much was held: never the characters, which may be a password.
  XLog("TypedString", CFSTR("ZapCurrentTypedSequence because %s from: %ld characters"), inReason,
       static_cast<long>(mSequence.size()));
  mSequence.clear();
  SetNextFireTime(kEventDurationForever);
}

void TTypedStringTriggerManager::Fire() { ZapCurrentTypedSequence("timer fired"); }

UniChar TTypedStringTriggerManager::CharacterForKey(UInt32 inKeyCode, UInt32 inModifiers) {
  if (inModifiers & (cmdKey | optionKey | controlKey)) return 0;
  switch (inKeyCode) {
    case kKeyTab: return 0x09;
    case kKeySpace: return 0x20;
    case kKeyReturn: return 0x0D;
    case kKeyKeypadEnter: return kETX;
    default: break;
  }
  if (inKeyCode > 255) return 0;
  const UniChar c = SystemDefinedKeys::GetUniCharFromKeyCode(static_cast<UInt16>(inKeyCode), 0, (inModifiers & shiftKey) != 0);
  return c >= 0x21 && c <= 0x7D ? c : 0;
}

OSStatus TTypedStringTriggerManager::HandleEvent(EventHandlerCallRef, TCarbonEvent& inEvent) {
  if (inEvent.GetClass() == kEventClassKeyboard && inEvent.GetKind() == kEventRawKeyDown) {
    if (!mHotKeysEnabled) {
      XLog("TypedString", CFSTR("Ignore raw key down, currently disabled"));
      return eventNotHandledErr;
    }
    UInt32 theKeyCode = 0;
    if (inEvent.GetUInt32Parameter(kEventParamKeyCode, &theKeyCode) != noErr) {
      XAssert( false );
      return eventNotHandledErr;
    }
    UInt32 modifiers = 0;
    if (inEvent.GetUInt32Parameter(kEventParamKeyModifiers, &modifiers) != noErr) {
      XAssert( false );
      modifiers = 0;
    }
    const UniChar character = CharacterForKey(theKeyCode, modifiers & kHotKeyModifierMask);
    if (character) {
      AcceptCharacter(character);
    } else {
      ZapCurrentTypedSequence("odd key pressed");
      mIgnoreNextKey = false;
    }
  } else if (inEvent.GetClass() == kEventClassKeyboard && inEvent.GetKind() == kEventRawKeyRepeat) {
    ZapCurrentTypedSequence("key repeat");
    mIgnoreNextKey = false;
  } else if (inEvent.GetClass() == kEventClassMouse && inEvent.GetKind() == kEventMouseDown) {
    ZapCurrentTypedSequence("mouse down");
    mIgnoreNextKey = false;
  }
  return eventNotHandledErr;
}

EventTargetRef TTypedStringTriggerManager::GetEventTarget() { return GetEventMonitorTarget(); }

void TTypedStringTriggerManager::AcceptCharacter(UniChar inCharacter) {
  mSequence.push_back(static_cast<char16_t>(inCharacter));
  if (mSequence.size() > static_cast<size_t>(kMaxTypedStringLength)) mSequence.erase(0, 1);
  SetNextFireTime(kResetSeconds);
  if (mIgnoreNextKey) {
    ZapCurrentTypedSequence("asked to ignore next key");
    mIgnoreNextKey = false;
  }
  CheckForMatch();
}

void TTypedStringTriggerManager::CheckForMatch() {
  XLog("TypedString", CFSTR("Check For Match: %ld characters"), static_cast<long>(mSequence.size()));
  const std::u16string sequence = KeyOf(mSequence);
  for (size_t n = sequence.size(); n >= 1; --n) {
    const auto& map = mTypedStringMap[n];
    if (map.empty()) continue;
    auto range = map.equal_range(sequence.substr(sequence.size() - n));
    if (range.first == range.second) continue;
    // Copied first: a run may unregister triggers, which changes the map.
    std::vector<UInt32> serials;
    for (auto p = range.first; p != range.second; ++p) serials.push_back(p->second->GetSerialNumber());
    // Keys typed into a password prompt or a screen locker that holds the keyboard are theirs:
    // they start nothing here, and no deletes or text are typed into the prompt.
    if (KeyboardHeldByOtherProgram()) {
      ZapCurrentTypedSequence("another program holds the keyboard");
      mIgnoreNextKey = false;
      return;
    }
    XLog("TypedString", CFSTR("Got Match: %ld characters, %ld triggers"), static_cast<long>(n),
         static_cast<long>(serials.size()));
    ZapCurrentTypedSequence("typed string fired");
    mIgnoreNextKey = false;
    for (UInt32 serial : serials)
      if (TBaseTrigger* trigger = GetTrigger(serial); trigger && trigger->IsRegistered()) trigger->Fire();
    return;
  }
}

void TTypedStringTriggerManager::HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) {
  if (Is(inName, CFSTR("ZX_HotKeyTriggerPressed"))) {
    ZapCurrentTypedSequence("hot key pressed");
    mIgnoreNextKey = false;
  } else if (Is(inName, CFSTR("ZX_ClearTypedStringSequence"))) {
    ZapCurrentTypedSequence("asked to clear sequence");
    mIgnoreNextKey = false;
  } else if (Is(inName, CFSTR("ZX_ClearTypedStringSequenceAndNextKey"))) {
    ZapCurrentTypedSequence("asked to clear sequence and next key");
    mIgnoreNextKey = true;
  }
  XNotificationCenter::HandleNotification(inName, inUserInfo);
}

void TTypedStringTriggerManager::HandleFrontAppChanged(const ProcessSerialNumber&, const ProcessSerialNumber&) {
  ZapCurrentTypedSequence("front application switched");
  mIgnoreNextKey = false;
}
