// The engine program with user macros of its own, for the start-up benchmark: the engine reads
// no list of macros, so this one makes them in code once the engine has started.
//
//   engine_with_macros [--bench-macros N] [engine arguments]
//
// Without --bench-macros it is the engine and nothing more. With it, once the engine has
// started, N macros (at most 230) go into the default group, each with one insert-text
// action and a hot key of its own; the domain registers them for the front application, and
// the program logs "Bench macros registered: N macros, K hot keys held", where K counts the N
// combinations the desktop's hot keys hold for this process (each asked again, and each answer
// "already registered" counts).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/CarbonEvents.h"
#include "Engine/EngineProgram.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Macros/MMacroGroup.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XRunningApplicationsList.h"
#include "desktop/Desktop.h"

namespace {

using Combination = std::pair<UInt16, UInt32>;

// The character keys of a US keyboard (Mac key codes 0 to 47 but the ISO key and Return), under
// modifier sets of two or three modifiers that neither the switchers (Tab) nor openbox (arrows,
// Tab, F-keys, Super with one letter) use.
std::vector<Combination> BenchCombinations() {
  const UInt32 modifierSets[] = {
      controlKey | optionKey | shiftKey, cmdKey | controlKey, cmdKey | optionKey,
      cmdKey | controlKey | shiftKey,    cmdKey | optionKey | shiftKey,
  };
  std::vector<Combination> combinations;
  for (UInt32 modifiers : modifierSets)
    for (UInt16 key = 0; key <= 47; ++key)
      if (key != 10 && key != 36) combinations.emplace_back(key, modifiers);
  return combinations;
}

int HeldHotKeys(const std::vector<Combination>& inCombinations) {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  if (!desktop) return 0;
  qvdesktop::HotKeys& hotKeys = desktop->GetHotKeys();
  int held = 0;
  for (const auto& [key, modifiers] : inCombinations) {
    const qvdesktop::HotKeyGrab grab = hotKeys.Grab(key, modifiers, [](bool) {});
    if (grab.status == qvdesktop::GrabStatus::AlreadyRegistered) ++held;
    if (grab.status == qvdesktop::GrabStatus::Ok) hotKeys.Ungrab(grab.id);
  }
  return held;
}

void AddBenchMacros(const std::vector<Combination>& inCombinations) {
  MMacroDomain* domain = GetMacroDomain();
  if (!domain) return;
  MMacroGroup* group = domain->GetDefaultGroup();
  for (size_t i = 0; i < inCombinations.size(); ++i) {
    auto* macro = new MMacro;
    CFContainer<CFStringRef> name(CFStringCreateWithFormat(NULL, NULL, CFSTR("Bench macro %d"), int(i + 1)));
    macro->SetName(name.Get());
    macro->AddAction(HBaseAction::CreateActionOfType(hkaInsertText));
    auto* hotKey = static_cast<THotKeyTrigger*>(TTriggerFactory(kTrigger_HotKey).CreateTrigger());
    hotKey->SetKeyCodeAndModifiers(inCombinations[i].first, inCombinations[i].second);
    macro->AddTrigger(hotKey);
    group->AddMacro(macro);
  }
  domain->AdjustMacrosForApp(XApplicationIdentifier(XRunningApplicationsList::GetFrontProcess()));
  XLog("always", CFSTR("Bench macros registered: %d macros, %d hot keys held"), int(inCombinations.size()),
       HeldHotKeys(inCombinations));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Combination> all = BenchCombinations();
  int count = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--bench-macros") == 0) count = std::atoi(argv[i + 1]);
  if (count < 0 || size_t(count) > all.size()) {
    std::fprintf(stderr, "engine_with_macros: --bench-macros takes 0 to %zu\n", all.size());
    return 2;
  }
  const std::vector<Combination> combinations(all.begin(), all.begin() + count);
  return RunEngineProgram(argc, argv, [&combinations] {
    if (!combinations.empty()) AddBenchMacros(combinations);
  });
}
