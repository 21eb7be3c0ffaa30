// The cost of a log call whose category is disabled: one test, no formatting.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/PrivateHome.h"
#include "XCAF/XErrorHandler.h"

namespace {

void BM_XLogDisabledCategory(benchmark::State& state) {
  PrivateHome home;
  XLogResetDebugLevelForTesting();
  XLog("HotKey", CFSTR("warm-up"));  // reads "Debug" (missing) once, outside the loop
  const CFStringRef format = CFSTR("Hot key %d pressed with %@");
  const CFStringRef modifiers = CFSTR("modifiers");
  int hotKey = 0;
  for (auto _ : state) {
    XLog("HotKey", format, hotKey, modifiers);
    benchmark::DoNotOptimize(++hotKey);
  }
}
BENCHMARK(BM_XLogDisabledCategory);

// The same call as it stands in the code, CFSTR literals included: the caller's CFSTR
// look-ups are paid before XLog runs, whatever the category.
void BM_XLogDisabledCategoryWithLiterals(benchmark::State& state) {
  PrivateHome home;
  XLogResetDebugLevelForTesting();
  XLog("HotKey", CFSTR("warm-up"));
  int hotKey = 0;
  for (auto _ : state) {
    XLog("HotKey", CFSTR("Hot key %d pressed with %@"), hotKey, CFSTR("modifiers"));
    benchmark::DoNotOptimize(++hotKey);
  }
}
BENCHMARK(BM_XLogDisabledCategoryWithLiterals);

}  // namespace

BENCHMARK_MAIN();
