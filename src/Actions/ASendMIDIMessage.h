// The Send MIDI Message action: a note-on, note-off or control change from the engine's own
// MIDI source, which other MIDI programs see as "Quorvane".
#pragma once

#include <memory>
#include <string>

#include "Actions/HBaseAction.h"

namespace qvmidi {
class MidiOutput;
}

class ASendMIDIMessage : public HBaseAction {
 public:
  enum MessageType : SInt32 { NoteOn = 0, NoteOff = 1, ControlChange = 2 };

  // The engine's MIDI source is made with the first action, so that other programs can connect
  // to it before anything is sent.
  ASendMIDIMessage();
  ASendMIDIMessage(const ASendMIDIMessage& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // Never throws: values out of range take the type's defaults.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASendMIDIMessage(*this); }
  HBaseAction* CreateNew() const override { return new ASendMIDIMessage; }
  SInt32 GetActionType() const override { return hkaSendMIDIMessage; }
  CFStringRef GetTitle() const override;
  CFStringRef GetSubtypeTitleNS() const override;
  float DoAction() override;

  MessageType GetMessageType() const { return mMessageType; }
  void SetMessageType(MessageType inType) { mMessageType = inType; }
  UInt32 GetChannel() const { return mChannel; }
  void SetChannel(UInt32 inChannel) { mChannel = inChannel; }
  UInt32 GetNote() const { return mNote; }
  void SetNote(UInt32 inNote) { mNote = inNote; }
  UInt32 GetValue() const { return mValue; }
  void SetValue(UInt32 inValue) { mValue = inValue; }

  // Sends one channel message (message 8, 9 or 11 in the high four bits) from the engine's source.
  static void SendMIDIMessage(unsigned inMessage, unsigned inChannel, unsigned inData1, unsigned inData2);
  // Tests give the output; NULL goes back to the system's.
  using OutputOpener = std::unique_ptr<qvmidi::MidiOutput> (*)(std::string& outError);
  static void SetOutputOpenerForTesting(OutputOpener inOpener);

 private:
  MessageType mMessageType;
  UInt32 mChannel;
  UInt32 mNote;
  UInt32 mValue;
};
