// What the engine answers on the session bus: quitting through the delegate, and the scripting
// commands (application details, executing, hot keys, do script).
#pragma once

#include <functional>

#include "SystemServices/EngineService.h"

class MMacroDomain;

class ZXEngineRequests : public qvservices::EngineRequestHandler {
 public:
  // inQuit starts the engine's shutdown; inDomain gives the macro domain, NULL while there is none.
  ZXEngineRequests(std::function<void()> inQuit, std::function<MMacroDomain*()> inDomain)
      : mQuit(std::move(inQuit)), mDomain(std::move(inDomain)) {}

  void Quit() override { mQuit(); }
  std::vector<UInt8> GetApplicationDetails() override;
  bool IsExecuting() override;
  std::vector<UInt8> CopyHotKeyListXML() override;
  void DoScript(const std::string& inScript, ScriptDone inDone) override;

 private:
  std::function<void()> mQuit;
  std::function<MMacroDomain*()> mDomain;
};
