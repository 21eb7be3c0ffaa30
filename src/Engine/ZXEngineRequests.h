// What the engine answers on the session bus: quitting through the delegate, and the scripting
// commands (application details, executing, hot keys, do script).
#pragma once

#include <functional>

#include "SystemServices/EngineService.h"

class ZXEngineRequests : public qvservices::EngineRequestHandler {
 public:
  // inQuit starts the engine's shutdown.
  explicit ZXEngineRequests(std::function<void()> inQuit) : mQuit(std::move(inQuit)) {}

  void Quit() override { mQuit(); }
  std::vector<UInt8> GetApplicationDetails() override;
  bool IsExecuting() override;
  std::vector<UInt8> CopyHotKeyListXML() override;
  void DoScript(const std::string& inScript, ScriptDone inDone) override;

 private:
  std::function<void()> mQuit;
};
