// The cost of a log call whose category is disabled: one test, no formatting.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "XCAF/XErrorHandler.h"

namespace {

// Logs and preferences of a throw-away home, so no user's "Debug" value decides the case.
class PrivateHome {
 public:
  PrivateHome() {
    char pattern[] = "/tmp/qv-logbench-XXXXXX";
    if (mkdtemp(pattern)) mRoot = pattern;
    setenv("HOME", mRoot.c_str(), 1);
    setenv("XDG_STATE_HOME", (mRoot + "/state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
  }
  ~PrivateHome() {
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
  }

 private:
  std::string mRoot;
};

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
