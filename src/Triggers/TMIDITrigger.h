// The MIDI trigger: runs its macro on a note from a MIDI device, on the note-on, on the
// note-off or repeatedly while the note is held, optionally only on one channel and from one
// device. Its manager listens to the system's MIDI sequencer while any is registered.
#pragma once

#include <string>

#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TBaseTriggerTypeManager.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XSerialSet.h"

namespace qvmidi {
class MidiInput;
class MidiSequencer;
}

class TMIDITrigger : public TBaseTrigger {
 public:
  enum FireType : SInt32 { Pressed = 0, WhileDown = 1, Released = 2 };

  explicit TMIDITrigger(const TTriggerFactory& inFactory);
  TMIDITrigger(const TMIDITrigger& inOther);
  ~TMIDITrigger() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Throws XException (-123) without a device, a channel or a note.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  double GetRepeatInterval() const override;
  int Compare(const TBaseTrigger* inOther) const override;
  TBaseTrigger* Clone() const override { return new TMIDITrigger(*this); }
  TriggerType GetTriggerType() const override { return kTrigger_MIDI; }
  CFStringRef GetTitle() const override;
  CFStringRef GetDescription() const override;
  CFStringRef GetShortDescription() const override;

  // One note from a device; velocity 0 is a note-off.
  void HandleNote(CFStringRef inDevice, UInt32 inChannel, UInt32 inNote, UInt32 inVelocity);

  CFStringRef GetDevice() const { return mDevice.Get(); }
  void SetDevice(CFStringRef inDevice);
  UInt32 GetChannel() const { return mChannel; }
  void SetChannel(UInt32 inChannel) { mChannel = inChannel; }
  UInt32 GetNote() const { return mNote; }
  void SetNote(UInt32 inNote) { mNote = inNote; }
  FireType GetFireType() const { return mFireType; }
  void SetFireType(FireType inFireType) { mFireType = inFireType; }

 private:
  CFCS mDevice;
  UInt32 mChannel;
  UInt32 mNote;
  FireType mFireType;
};

// The device name that matches every device.
inline const CFStringRef kAnyMIDIDevice = CFSTR("Any MIDI Device");

class TMIDITriggerManager : public TBaseTriggerTypeManager {
 public:
  TMIDITriggerManager();
  ~TMIDITriggerManager() override;

  TriggerType GetTriggerType() const override { return kTrigger_MIDI; }
  // The first registration starts the MIDI input, which then stays for the process.
  void RegisterTrigger(TBaseTrigger* inTrigger) override;
  void UnregisterTrigger(TBaseTrigger* inTrigger) override;
  // Offers the note to every registered trigger, in ascending serial order: every one that
  // matches acts.
  virtual void HandleMIDINote(CFStringRef inDevice, UInt32 inChannel, UInt32 inNote, UInt32 inVelocity);

  qvmidi::MidiInput* GetInput() const { return mInput.get(); }
  // Tests give the sequencer; NULL goes back to the system's.
  using SequencerOpener = std::unique_ptr<qvmidi::MidiSequencer> (*)(std::string& outError);
  static void SetSequencerOpenerForTesting(SequencerOpener inOpener);
  // Forgets the input, as if no trigger had been registered yet.
  void ResetInputForTesting();

 private:
  XSerialSet<unsigned int> mRegistered;
  std::unique_ptr<qvmidi::MidiInput> mInput;
};

class TMIDITriggerFactory : public TTriggerFactory {
 public:
  TMIDITriggerFactory();
  TBaseTrigger* CreateTrigger() const override { return new TMIDITrigger(*this); }
  TBaseTriggerTypeManager* CreateManager() const override { return new TMIDITriggerManager(); }
};
