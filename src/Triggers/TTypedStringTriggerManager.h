// The manager of the typed-string triggers. While any is registered it watches every key-down
// and mouse-down of every application (never taking them) and keeps the last 30 characters
// typed; after each character the longest registered string that ends them fires. Anything that
// breaks a run of typing clears them: a switch of front application, five seconds without a
// character, a hot key, a click, key repeat, a key with command, option or control held, a key
// that types no plain character. The typed characters are never written to the log.
#pragma once

#include <map>
#include <string>

#include "HIFramework/TEventHandler.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "XCAF/XEventLoopTimer.h"
#include "XCAF/XNotificationCenter.h"
#include "XCAF/XRunningApplicationsList.h"

class TTypedStringTrigger;

class TTypedStringTriggerManager : public TBaseTriggerTypeManager,
                                   public XEventLoopTimer,
                                   public XNotificationCenter,
                                   public HandleFrontAppChangedReceiver,
                                   public TEventHandler {
 public:
  static constexpr double kResetSeconds = 5.0;

  TTypedStringTriggerManager();
  ~TTypedStringTriggerManager() override;

  TriggerType GetTriggerType() const override { return kTrigger_TypedString; }
  void SuspendHotKeys() override;
  void ResumeHotKeys() override;
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;

  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override;
  void HandleFrontAppChanged(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront) override;
  // Never takes the event.
  OSStatus HandleEvent(EventHandlerCallRef inCallRef, TCarbonEvent& inEvent) override;
  EventTargetRef GetEventTarget() override;
  void Fire() override;

  bool IsListening() const { return mListening; }
  // How many characters are held now; never what they are.
  size_t GetSequenceLength() const { return mSequence.size(); }
  // The character a key types for the sequence, 0 for none.
  static UniChar CharacterForKey(UInt32 inKeyCode, UInt32 inModifiers);

 private:
  void StartListening();
  void StopListening();
  void ZapCurrentTypedSequence(const char* inReason);
  void AcceptCharacter(UniChar inCharacter);
  void CheckForMatch();

  // Strings of length 0 to 30, each keyed with its returns written as line feeds; equal
  // strings keep their registration order.
  std::multimap<std::u16string, TTypedStringTrigger*> mTypedStringMap[31];
  std::u16string mSequence;
  SInt64 mRegisteredCount = 0;
  bool mListening = false;
  bool mHotKeysEnabled = true;
  bool mIgnoreNextKey = false;
};
