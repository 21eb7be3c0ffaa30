// The engine's presence on the session bus: its well-known name, which one engine of a user owns
// at a time, and the methods other programs of that user call on it (quitting, and the scripting
// commands). The transport lives here; what each method does is the engine's, given as a handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CoreFoundation/CFBase.h"

namespace qvservices {

inline constexpr char kEngineBusName[] = "com.velmont.quorvane.engine";
inline constexpr char kEngineObjectPath[] = "/com/velmont/quorvane/engine";
inline constexpr char kEngineInterface[] = "com.velmont.quorvane.Engine";
// The D-Bus error name under which a scripting command's failure (number and text) is returned.
inline constexpr char kEngineScriptErrorName[] = "com.velmont.quorvane.Engine.ScriptError";
// The learning editor's answers, sent from kEngineObjectPath on kEngineInterface.
inline constexpr char kHIDLearnedSignal[] = "GotHIDTriggers";
inline constexpr char kHIDLearnFailedSignal[] = "GotHIDTriggerFailure";

// What the engine answers. Every call arrives on the main loop, only from callers running as the
// engine's own user.
//
// HID learning is the editor's alone: WatchForHIDTriggers and StopWatchingForHIDTriggers are
// accepted only from the connection that owns kEditorBusName (others get an AccessDenied error),
// and the learned element goes back to that connection alone, as the signal
// kHIDLearnedSignal (the element dictionary as XML property-list bytes, "ay") or
// kHIDLearnFailedSignal (no arguments), addressed to its unique name. Learning stops on
// StopWatchingForHIDTriggers, when that connection leaves the bus or the editor name passes to
// another, and when the engine name goes.
class EngineRequestHandler {
 public:
  virtual ~EngineRequestHandler() = default;
  // The Quit method: the engine starts its shutdown (the reply is sent first).
  virtual void Quit() = 0;
  // The 16-byte application details computed at start-up.
  virtual std::vector<UInt8> GetApplicationDetails() = 0;
  // Whether any macro or action is running.
  virtual bool IsExecuting() = 0;
  // The hot-key list as XML property-list bytes.
  virtual std::vector<UInt8> CopyHotKeyListXML() = 0;
  // Do script: inDone is called once, on the main loop, when what the script started has
  // finished (inErrorNumber 0), or at once with the command's error number and message.
  using ScriptDone = std::function<void(SInt32 inErrorNumber, const std::string& inErrorMessage)>;
  virtual void DoScript(const std::string& inScript, ScriptDone inDone) = 0;
  // HID learning for the editor: until StopHIDLearning, inAnswer gets each learned element's
  // dictionary, or NULL when a learn failed, on the main loop. Starting again while learning
  // only replaces the answer. The service has made sure the caller is the editor.
  using HIDLearnAnswer = std::function<void(CFDictionaryRef inElementOrNull)>;
  virtual void StartHIDLearning(HIDLearnAnswer inAnswer) = 0;
  virtual void StopHIDLearning() = 0;
};

enum class EngineNameClaim {
  Claimed,               // this process owns the name and answers at kEngineObjectPath
  PreviousEngineStayed,  // the engine that owned the name did not let it go in time
  Refused,               // the bus gave the name to another process, or refused it
  NoBus,                 // no session bus
};
const char* EngineNameClaimText(EngineNameClaim inClaim);

// Makes this process the user's one engine: asks the engine that owns kEngineBusName to quit,
// waits up to inWaitMs for the name to be free, then takes it without queueing and exports the
// engine object, which answers through inHandler (kept until ReleaseEngineName; it must live
// that long). The wait polls the bus with bounded blocking calls and runs no event loop, so it
// is meant for start-up, before the main loop runs, when nothing else waits behind it.
EngineNameClaim ClaimEngineName(EngineRequestHandler& inHandler, int inWaitMs = 5000);
// Gives the name back and removes the object; replies already sent reach their callers first.
void ReleaseEngineName();

}  // namespace qvservices
