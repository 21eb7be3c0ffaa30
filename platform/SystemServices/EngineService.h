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

// What the engine answers. Every call arrives on the main loop, only from callers running as the
// engine's own user.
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
};

}  // namespace qvservices
