// Hot-key triggers that note each run of their macro instead of running it, each registered in
// a macro of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/EngineTestSupport.h"
#include "Macros/MMacro.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/THotKeyTriggerManager.h"

class RecordingHotKeyTrigger : public THotKeyTrigger {
 public:
  RecordingHotKeyTrigger(std::shared_ptr<ActionJournal> inJournal, std::string inLabel)
      : THotKeyTrigger(TTriggerFactory(kTrigger_HotKey)), mJournal(std::move(inJournal)), mLabel(std::move(inLabel)) {}
  void ExecuteMacro() override { mJournal->Note(mLabel); }

 private:
  std::shared_ptr<ActionJournal> mJournal;
  std::string mLabel;
};

class HotKeyMacros {
 public:
  explicit HotKeyMacros(std::shared_ptr<ActionJournal> inJournal) : mJournal(std::move(inJournal)) {}

  static THotKeyTriggerManager* Manager() {
    return static_cast<THotKeyTriggerManager*>(TTriggerManagerDomain::GetManager(kTrigger_HotKey));
  }
  RecordingHotKeyTrigger* Add(UInt32 inKeyCode, UInt32 inModifiers, THotKeyTrigger::FireType inFireType,
                              const std::string& inLabel) {
    mMacros.push_back(std::make_unique<MMacro>());
    auto* trigger = new RecordingHotKeyTrigger(mJournal, inLabel);
    trigger->SetKeyCodeAndModifiers(inKeyCode, inModifiers);
    trigger->SetFireType(inFireType);
    mMacros.back()->AddTrigger(trigger);
    trigger->Register();
    return trigger;
  }
  // Deletes the macros, which unregisters their triggers.
  void Clear() { mMacros.clear(); }

 private:
  std::shared_ptr<ActionJournal> mJournal;
  std::vector<std::unique_ptr<MMacro>> mMacros;
};
