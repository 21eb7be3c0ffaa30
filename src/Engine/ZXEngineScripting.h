// The engine's answers to the scripting commands other programs send it: whether anything is
// running, the hot-key list, and do script, which runs a macro by name or UID, or one action
// given as XML, and answers once that run has finished. Quitting and the application details
// belong to the engine's delegate, which hands them in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFoundation/CFBase.h"
#include "SystemServices/EngineService.h"

class ZXEngineScripting : public qvservices::EngineRequestHandler {
 public:
  // inApplicationDetails: the 16 bytes computed at start-up.
  ZXEngineScripting(std::function<void()> inQuit, std::vector<UInt8> inApplicationDetails);
  ZXEngineScripting(const ZXEngineScripting&) = delete;
  ZXEngineScripting& operator=(const ZXEngineScripting&) = delete;
  // Scripts still waiting are dropped unanswered: nothing of theirs is called afterwards, and
  // their callers learn of it when the engine leaves the bus.
  ~ZXEngineScripting() override;

  void Quit() override;
  std::vector<UInt8> GetApplicationDetails() override;
  bool IsExecuting() override;
  // The registered macros' hot keys (the macro list of kind 2) as an XML property list.
  std::vector<UInt8> CopyHotKeyListXML() override;
  // Text that begins with "<dict>" is one action's dictionary; any other text names a macro
  // by name or UID, ignoring case. Errors are answered at once with -1 and their message.
  void DoScript(const std::string& inScript, ScriptDone inDone) override;
  // The HID trigger manager's learn mode, for the editor.
  void StartHIDLearning(HIDLearnAnswer inAnswer) override;
  void StopHIDLearning() override;

 private:
  class ScriptWait;
  void StartWaiting(CFUUIDRef inTrackingID, ScriptDone inDone);
  void Finished(ScriptWait* inWait);

  std::function<void()> mQuit;
  std::vector<UInt8> mApplicationDetails;
  std::vector<std::unique_ptr<ScriptWait>> mWaits;
};
