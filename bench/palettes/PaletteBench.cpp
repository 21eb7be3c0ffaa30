// The palettes' two costs a user feels: from the click on an entry to its macro running, and
// the status menu's rebuild each time it opens, with 500 macros in 20 groups.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "Actions/HExecuteActionListManager.h"
#include "Engine/EngineModuleRegistrations.h"
#include "CFMethods/CFContainer.h"
#include "Macros/MMacro.h"
#include "Macros/MMacroDomain.h"
#include "Macros/MMacroGroup.h"
#include "Palette/GroupPaletteController.h"
#include "Palette/PaletteWindow.h"
#include "StatusItem/StatusItemController.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "desktop/sim/SimDesktop.h"

namespace {

CFStringRef Text(const std::string& inText) {
  return CFStringCreateWithCString(NULL, inText.c_str(), kCFStringEncodingUTF8);
}

void BM_PaletteClickToMacroStarted(benchmark::State& state) {
  MMacroDomain domain;
  GroupPaletteController::RegisterAsGroupPalettes();
  auto* group = new MMacroGroup;
  group->SetName(CFCS(Text("Tools")).Get());
  group->SetActivate(kMacroGroupActivatePaletteAlways);
  domain.AddGroup(group);
  for (int i = 0; i < 10; ++i) {
    auto* macro = new MMacro;
    macro->SetName(CFCS(Text("Macro " + std::to_string(i))).Get());
    group->AddMacro(macro);
  }
  group->ResyncGroup();
  group->RegisterMacroTriggers();
  auto* palette = static_cast<GroupPaletteController*>(group->GetPalette());
  PaletteWindow& window = *palette->panel();
  const CGRect matrix = window.PartRectInWindow(qvpalette::kPartMatrix);
  const QPointF row(matrix.origin.x + 10, window.height() - matrix.origin.y - matrix.size.height +
                                              4.5 * window.CellSize().height);
  for (auto _ : state) {
    window.PressAt(row, Qt::NoModifier);
    window.ReleaseAt(row, Qt::NoModifier);
    if (!HExecuteActionListManager::IsAnyExecuting()) state.SkipWithError("the macro did not start");
    state.PauseTiming();
    HExecuteActionListManager::CancelAllMacros();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  group->UnregisterMacroTriggers();
  QCoreApplication::processEvents();
}
BENCHMARK(BM_PaletteClickToMacroStarted)->Unit(benchmark::kMicrosecond);

void BM_StatusMenuOpenWith500MacrosIn20Groups(benchmark::State& state) {
  MMacroDomain domain;
  for (int g = 0; g < 20; ++g) {
    auto* group = new MMacroGroup;
    group->SetName(CFCS(Text("Group " + std::to_string(g))).Get());
    domain.AddGroup(group);
    for (int m = 0; m < 25; ++m) {
      auto* macro = new MMacro;
      macro->SetName(CFCS(Text("Macro " + std::to_string(g) + "-" + std::to_string(m))).Get());
      TBaseTrigger* trigger = TTriggerFactory(kTrigger_StatusMenu).CreateTrigger();
      macro->AddTrigger(trigger);
      group->AddMacro(macro);
      trigger->Register();
    }
  }
  CreateStatusItemController();
  StatusItemController& controller = *StatusItemController::Shared();
  for (auto _ : state) {
    controller.mainMenuNeedsUpdate();
    benchmark::DoNotOptimize(controller.Entries().size());
  }
  if (controller.Entries().size() != 500) state.SkipWithError("the menu does not list the 500 macros");
  state.counters["frame_budget_ms"] = 16;
  DestroyStatusItemController();
}
BENCHMARK(BM_StatusMenuOpenWith500MacrosIn20Groups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A home of its own: the benchmark stores palette positions.
  QTemporaryDir home;
  setenv("HOME", home.path().toUtf8().constData(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
  setenv("XDG_STATE_HOME", (home.path() + "/state").toUtf8().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  qvdesktop::SetCurrentDesktop(std::make_unique<qvdesktop::sim::SimDesktop>());
  RegisterEngineModules();
  TTriggerManagerDomain::CreateManagers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
