// What each key-down costs the engine while typed-string triggers are registered: the key as the
// key monitor hands it to the event monitor target, the typed-string manager's character, its
// sequence and its look-up of every ending. The keys never complete a trigger, as most keys do
// not; the last benchmark ends every tenth key with a match.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "Carbon/CarbonEvents.h"
#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "Triggers/TTypedStringTrigger.h"
#include "desktop/Desktop.h"
#include "desktop/sim/SimDesktop.h"
#include "support/PrivateHome.h"

namespace {

void SendKeyDown(UInt32 inKeyCode) {
  EventRef event = nullptr;
  CreateEvent(kCFAllocatorDefault, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &event);
  const UInt32 modifiers = 0;
  SetEventParameter(event, kEventParamKeyCode, typeUInt32, sizeof inKeyCode, &inKeyCode);
  SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
  SendEventToEventTarget(event, GetEventMonitorTarget());
  ReleaseEvent(event);
}

// Triggers of 2 to 12 letters from a-z, none of which the benchmark's keys complete unless asked.
std::vector<std::unique_ptr<TTypedStringTrigger>> RegisterTriggers(int inCount, const std::string& inMatching) {
  std::vector<std::unique_ptr<TTypedStringTrigger>> triggers;
  for (int i = 0; i < inCount; ++i) {
    std::string text = i == 0 && !inMatching.empty() ? inMatching : "zq";
    for (int n = 0; n < i % 10; ++n) text += static_cast<char>('a' + (i * 7 + n) % 26);
    CFContainer<CFStringRef> string(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
    auto trigger = std::unique_ptr<TTypedStringTrigger>(
        static_cast<TTypedStringTrigger*>(TTriggerFactory(kTrigger_TypedString).CreateTrigger()));
    trigger->SetTypedString(string.Get());
    TTriggerManagerDomain::AddTrigger(trigger.get());
    trigger->Register();
    triggers.push_back(std::move(trigger));
  }
  return triggers;
}

void ForgetTriggers(std::vector<std::unique_ptr<TTypedStringTrigger>>& ioTriggers) {
  for (auto& trigger : ioTriggers) {
    trigger->Unregister();
    TTriggerManagerDomain::RemoveTrigger(trigger.get());
  }
  ioTriggers.clear();
}

// Key codes of the letters a, s, d, f, h, g (US layout): never a whole trigger.
const UInt32 kKeys[] = {0, 1, 2, 3, 4, 5};

void BM_KeyDownWithTypedStringTriggers(benchmark::State& state) {
  auto triggers = RegisterTriggers(static_cast<int>(state.range(0)), "");
  size_t i = 0;
  for (auto _ : state) SendKeyDown(kKeys[i++ % 6]);
  state.SetItemsProcessed(state.iterations());
  ForgetTriggers(triggers);
}
BENCHMARK(BM_KeyDownWithTypedStringTriggers)->Arg(0)->Arg(1)->Arg(10)->Arg(200);

// Every tenth key completes "asdfhgasdf": the match, its log line and the trigger's fire (no
// macro to run) are in the cost.
void BM_KeyDownEndingInAMatch(benchmark::State& state) {
  auto triggers = RegisterTriggers(10, "asdfhgasdf");
  size_t i = 0;
  for (auto _ : state) SendKeyDown(kKeys[(i++ % 10) % 6]);
  state.SetItemsProcessed(state.iterations());
  ForgetTriggers(triggers);
}
BENCHMARK(BM_KeyDownEndingInAMatch);

}  // namespace

int main(int argc, char** argv) {
  PrivateHome home;
  QCoreApplication application(argc, argv);
  qvdesktop::SetCurrentDesktop(std::make_unique<qvdesktop::sim::SimDesktop>());
  TTriggerManagerDomain::CreateManagers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
