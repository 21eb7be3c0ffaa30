// Trigger tests: stands in for the macro model's running of macros, noting which trigger started
// which macro and when (monotonic run-loop time), and answers the facts triggers ask of their
// macros as the model does. The model's own executor comes back when the recorder goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CoreFoundation/RunLoop.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroGroup.h"
#include "Triggers/TBaseTrigger.h"

class TriggerRunRecorder : public TBaseTrigger::MacroExecutor {
 public:
  struct Run {
    std::string macro;  // the macro's name
    UInt32 trigger;
    double time;
  };

  TriggerRunRecorder() { TBaseTrigger::SetMacroExecutor(this); }
  ~TriggerRunRecorder() { MMacro::RegisterAsTriggerExecutor(); }
  TriggerRunRecorder(const TriggerRunRecorder&) = delete;
  TriggerRunRecorder& operator=(const TriggerRunRecorder&) = delete;

  void ExecuteMacro(MMacro& inMacro, TBaseTrigger& inTrigger) override {
    runs.push_back({UTF8(inMacro.GetName()), inTrigger.GetSerialNumber(), qvcf::RunLoopMonotonicNow()});
  }
  CFStringRef CopyMacroUID(const MMacro& inMacro) override { return inMacro.GetUID(); }
  CFStringRef CopyMacroName(const MMacro& inMacro) override { return Retained(inMacro.GetName()); }
  CFStringRef CopyMacroGroupName(const MMacro& inMacro) override {
    return inMacro.GetGroup() ? Retained(inMacro.GetGroup()->GetName()) : NULL;
  }
  THotKeyTrigger* GetMacroHotKeyTrigger(const MMacro& inMacro) override { return inMacro.GetHotKeyTrigger(); }

  std::vector<std::string> Macros() const {
    std::vector<std::string> names;
    for (const Run& run : runs) names.push_back(run.macro);
    return names;
  }
  std::vector<double> TimesOf(const std::string& inMacro, double inSince) const {
    std::vector<double> times;
    for (const Run& run : runs)
      if (run.macro == inMacro) times.push_back(run.time - inSince);
    return times;
  }

  std::vector<Run> runs;

 private:
  static CFStringRef Retained(CFStringRef inString) {
    return inString ? static_cast<CFStringRef>(CFRetain(inString)) : NULL;
  }
  static std::string UTF8(CFStringRef inString) {
    if (!inString) return std::string();
    char text[512] = {0};
    CFStringGetCString(inString, text, sizeof text, kCFStringEncodingUTF8);
    return text;
  }
};

// A macro of that name holding the trigger (which it owns), with its triggers registered.
inline std::unique_ptr<MMacro> NewMacroWithTrigger(const char* inName, TBaseTrigger* inTrigger) {
  auto macro = std::make_unique<MMacro>();
  CFStringRef name = CFStringCreateWithCString(NULL, inName, kCFStringEncodingUTF8);
  macro->SetName(name);
  CFRelease(name);
  macro->AddTrigger(inTrigger);
  macro->RegisterTriggers();
  return macro;
}
