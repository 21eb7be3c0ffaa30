// What a setting costs: a read when the domain file has not changed (one stat per
// synchronisation), a read right after the file changed (the whole file parsed again), and a
// write (lock, re-read, replace, two syncs). Prints how much cheaper the unchanged read is.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Defines/ZXPreferenceKeys.h"
#include "support/PrivateHome.h"
#include "XCAF/ZXPreferences.h"

namespace {

std::string EngineDomainPath(const PrivateHome& home) {
  return home.Root() + "/config/Quorvane/com.velmont.quorvane.engine.plist";
}

// An engine domain of the size a configured installation has: the settings, the sixteen
// window-key sets, six switcher dictionaries and a list of excluded applications.
void WriteTypicalEngineDomain(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  const char* floats[] = {"ClipboardDelay", "SimulateKeystrokeDelay", "SimulateKeystrokeCommandKeyDelay",
                          "MaxKeyRepeatTime", "InterActionDelay", "TimeSaved", "TimeSavedV4", "OpenFileDelay"};
  for (const char* key : floats) out << "<key>" << key << "</key><real>0.25</real>\n";
  const char* flags[] = {"SaveRecentApplicationsID", "HideOthersAlways", "AlwayShowStatusItem",
                         "ProgramSwitcherShowLaunchable", "ProgramSwitcherShowRecent", "CheckForBetas"};
  for (const char* key : flags) out << "<key>" << key << "</key><true/>\n";
  const char* ints[] = {"MIDIPortUniqueID", "MaximumSimultaneousMacros", "ResetUnifiedCharPreferences",
                        "StatusMenuDisplayType", "ZUVCFirstCheck", "ZUVCLastQueryQuantum"};
  for (const char* key : ints) out << "<key>" << key << "</key><integer>123456</integer>\n";
  for (int i = 0; i < 16; ++i) out << "<key>WindowKey" << i << "</key><string>qwe</string>\n";
  const char* switchers[] = {"ProgramSwitcher", "WindowSwitcher", "ApplicationLauncher"};
  for (const char* name : switchers) {
    for (const char* form : {"Action", "HotKeyTrigger"}) {
      out << "<key>QVMacroDomain" << name << form << "</key>\n<dict>\n";
      for (int i = 0; i < 12; ++i) out << "<key>Field" << i << "</key><string>value of field " << i << "</string>\n";
      out << "</dict>\n";
    }
  }
  out << "<key>ExcludedApplications</key>\n<array>\n";
  for (int i = 0; i < 8; ++i)
    out << "<dict><key>Name</key><string>Application " << i << "</string><key>Identifier</key>"
        << "<string>org.example.application" << i << ".desktop</string><key>Path</key>"
        << "<string>/usr/share/applications/application" << i << ".desktop</string></dict>\n";
  out << "</array>\n</dict>\n</plist>\n";
}

void BM_GetUnchangedFile(benchmark::State& state) {
  PrivateHome home;
  WriteTypicalEngineDomain(EngineDomainPath(home));
  float value = 0;
  ZXPreferences::GetFloat(kPref_ClipboardDelay, &value, kDefault_ClipboardDelay);  // first read parses
  for (auto _ : state) {
    ZXPreferences::GetFloat(kPref_ClipboardDelay, &value, kDefault_ClipboardDelay);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetUnchangedFile);

// Each read follows a change of the file's time stamp, as after another program's write, so
// the file is parsed again. The time-stamp change (one system call) is part of the figure.
void BM_GetChangedFile(benchmark::State& state) {
  PrivateHome home;
  const std::string path = EngineDomainPath(home);
  WriteTypicalEngineDomain(path);
  float value = 0;
  long nanoseconds = 0;
  for (auto _ : state) {
    nanoseconds = (nanoseconds + 1) % 1000000000;
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, nanoseconds}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    ZXPreferences::GetFloat(kPref_ClipboardDelay, &value, kDefault_ClipboardDelay);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetChangedFile);

void BM_Set(benchmark::State& state) {
  PrivateHome home;
  WriteTypicalEngineDomain(EngineDomainPath(home));
  float seconds = 0;
  for (auto _ : state) {
    seconds += 0.5f;
    benchmark::DoNotOptimize(ZXPreferences::SetFloat(kPref_TimeSaved, seconds));
  }
}
BENCHMARK(BM_Set);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) mNanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    const auto found = mNanoseconds.find(name);
    return found == mNanoseconds.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> mNanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double unchanged = reporter.Time("BM_GetUnchangedFile");
  const double changed = reporter.Time("BM_GetChangedFile");
  if (unchanged > 0 && changed > 0)
    std::printf("get of an unchanged file is %.1f times cheaper than a get that parses the file (target: 20)\n",
                changed / unchanged);
  benchmark::Shutdown();
  return 0;
}
