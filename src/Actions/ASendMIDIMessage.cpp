#include "Actions/ASendMIDIMessage.h"

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "MIDI/MidiOutput.h"
#include "XCAF/XErrorHandler.h"

namespace {

const CFStringRef kMessageTypeNames[] = {CFSTR("NoteOn"), CFSTR("NoteOff"), CFSTR("ControlChange"), NULL};
constexpr UInt32 kDefaultNote[] = {60, 60, 0};
constexpr UInt32 kDefaultValue[] = {127, 0, 63};
constexpr char kSourceName[] = "Quorvane";

ASendMIDIMessage::OutputOpener gOpenerForTesting = NULL;

// The output, made once; a failed set-up is tried again at the next use.
std::unique_ptr<qvmidi::MidiOutput>& Output() {
  static std::unique_ptr<qvmidi::MidiOutput> sOutput;
  return sOutput;
}

void OpenMIDISender() {
  if (Output()) return;
  std::string error;
  Output() = gOpenerForTesting ? gOpenerForTesting(error) : qvmidi::OpenAlsaMidiOutput(kSourceName, error);
  if (!Output()) {
    CFContainer<CFStringRef> text(CFStringCreateWithCString(NULL, error.c_str(), kCFStringEncodingUTF8));
    XLog("MIDI", CFSTR("No MIDI output: %@"), text.Get());
  }
}

ASendMIDIMessage::MessageType KnownType(SInt32 inType) {
  return inType >= ASendMIDIMessage::NoteOn && inType <= ASendMIDIMessage::ControlChange
             ? static_cast<ASendMIDIMessage::MessageType>(inType)
             : ASendMIDIMessage::NoteOn;
}

}  // namespace

ASendMIDIMessage::ASendMIDIMessage() : mMessageType(NoteOn), mChannel(1), mNote(60), mValue(127) { OpenMIDISender(); }

ASendMIDIMessage::ASendMIDIMessage(const ASendMIDIMessage& inOther)
    : HBaseAction(inOther),
      mMessageType(inOther.mMessageType),
      mChannel(inOther.mChannel),
      mNote(inOther.mNote),
      mValue(inOther.mValue) {
  OpenMIDISender();
}

void ASendMIDIMessage::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("MIDIMessageType"), kMessageTypeNames[KnownType(mMessageType)]);
  outDictionary->SetValue(CFSTR("Channel"), static_cast<SInt64>(mChannel));
  outDictionary->SetValue(CFSTR("Note"), static_cast<SInt64>(mNote));
  outDictionary->SetValue(CFSTR("Value"), static_cast<SInt64>(mValue));
}

void ASendMIDIMessage::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mMessageType = KnownType(inDictionary->Get(CFSTR("MIDIMessageType"), kMessageTypeNames, NoteOn));
  UInt32 number = 0;
  mChannel = inDictionary->Get(CFSTR("Channel"), number) && number >= 1 && number <= 16 ? number : 1;
  mNote = inDictionary->Get(CFSTR("Note"), number) && number <= 127 ? number : kDefaultNote[mMessageType];
  mValue = inDictionary->Get(CFSTR("Value"), number) && number <= 127 ? number : kDefaultValue[mMessageType];
}

CFStringRef ASendMIDIMessage::GetTitle() const {
  static const CFStringRef kFormats[] = {CFSTR("hkSendMIDIMessageNoteOnTitleFormat"), CFSTR("hkSendMIDIMessageNoteOffTitleFormat"),
                                         CFSTR("hkSendMIDIMessageControlChangeTitleFormat")};
  CFCS format(CopyLocalizedString(kFormats[KnownType(mMessageType)]));
  return CreateStringWithFormat(format.Get(), static_cast<int>(mChannel), static_cast<int>(mNote), static_cast<int>(mValue));
}

CFStringRef ASendMIDIMessage::GetSubtypeTitleNS() const {
  static const CFStringRef kTitles[] = {CFSTR("hkSendMIDIMessageNoteOnTitle"), CFSTR("hkSendMIDIMessageNoteOffTitle"),
                                        CFSTR("hkSendMIDIMessageControlChangeTitle")};
  return static_cast<CFStringRef>(AutoreleaseCFObject(CopyLocalizedString(kTitles[KnownType(mMessageType)])));
}

float ASendMIDIMessage::DoAction() {
  switch (KnownType(mMessageType)) {
    case NoteOn: SendMIDIMessage(9, mChannel, mNote, mValue); break;
    case NoteOff: SendMIDIMessage(8, mChannel, mNote, 0); break;
    case ControlChange: SendMIDIMessage(11, mChannel, mNote, mValue); break;
  }
  return 5.0f;
}

void ASendMIDIMessage::SendMIDIMessage(unsigned inMessage, unsigned inChannel, unsigned inData1, unsigned inData2) {
  OpenMIDISender();
  uint8_t bytes[3];
  std::string problem;
  qvmidi::MakeChannelMessage(inMessage, inChannel, inData1, inData2, bytes, &problem);
  // Each value out of its range is a failed assertion of the caller's, reported as one.
  if (!problem.empty()) XReportAssertion(problem.c_str(), __FILE__, __LINE__, 0);
  if (Output()) Output()->Send(bytes[0], bytes[1], bytes[2]);
}

void ASendMIDIMessage::SetOutputOpenerForTesting(OutputOpener inOpener) {
  gOpenerForTesting = inOpener;
  Output().reset();
}
