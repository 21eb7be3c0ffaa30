// Reads and writes a ~5 MB XML property list with this layer and with libplist, then prints
// how long ours takes compared with libplist's (below 1 means ours is faster).
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "CoreFoundation/CoreFoundation.h"

namespace {

// A fixed pseudo-random sequence, so that every run measures the same document.
class Sequence {
 public:
  uint32_t Next() {
    mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
    return uint32_t(mState >> 33);
  }
  uint32_t Below(uint32_t limit) { return Next() % limit; }

 private:
  uint64_t mState = 0x5eed;
};

constexpr const char* kWords[] = {"macro", "trigger", "palette", "switcher", "clipboard", "hot key", "window",
                                  "action", "caf\xC3\xA9", "Stra\xC3\x9F" "e", "\xE6\x97\xA5\xE6\x9C\xAC",
                                  "a & b", "<tag>", "\xF0\x9F\x98\x80"};
constexpr const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void Words(Sequence& random, std::string& out, int count) {
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    const std::string word = kWords[random.Below(sizeof kWords / sizeof *kWords)];
    for (char c : word) {
      if (c == '&') out += "&amp;";
      else if (c == '<') out += "&lt;";
      else if (c == '>') out += "&gt;";
      else out += c;
    }
  }
}

void Indent(std::string& out, int depth) { out.append(size_t(depth), '\t'); }

void Entry(std::string& out, int depth, const std::string& key, const std::string& element) {
  Indent(out, depth);
  out += "<key>" + key + "</key>\n";
  Indent(out, depth);
  out += element + "\n";
}

void Record(Sequence& random, std::string& out, int depth, int index, int nesting) {
  Indent(out, depth);
  out += "<dict>\n";
  std::string text;
  Words(random, text, 1 + int(random.Below(6)));
  Entry(out, depth + 1, "Name", "<string>" + text + "</string>");
  Entry(out, depth + 1, "UID", "<string>" + std::to_string(random.Next()) + "-" + std::to_string(index) + "</string>");
  Entry(out, depth + 1, "Count", "<integer>" + std::to_string(int64_t(random.Next()) - 2000000000) + "</integer>");
  char real[32];
  std::snprintf(real, sizeof real, "%.17g", double(random.Next()) / 997.0);
  Entry(out, depth + 1, "Weight", std::string("<real>") + real + "</real>");
  Entry(out, depth + 1, "Enabled", random.Below(2) ? "<true/>" : "<false/>");
  char date[32];
  std::snprintf(date, sizeof date, "%04u-%02u-%02uT%02u:%02u:%02uZ", 1990 + random.Below(40), 1 + random.Below(12),
                1 + random.Below(28), random.Below(24), random.Below(60), random.Below(60));
  Entry(out, depth + 1, "Modified", std::string("<date>") + date + "</date>");
  Indent(out, depth + 1);
  out += "<key>Icon</key>\n";
  Indent(out, depth + 1);
  out += "<data>\n";
  for (int line = 0; line < 2; ++line) {
    Indent(out, depth + 1);
    for (int i = 0; i < 76; ++i) out += kBase64[random.Below(64)];
    out += "\n";
  }
  Indent(out, depth + 1);
  out += "</data>\n";
  Indent(out, depth + 1);
  out += "<key>Tags</key>\n";
  Indent(out, depth + 1);
  out += "<array>\n";
  for (uint32_t i = 0, n = random.Below(5); i < n; ++i) {
    text.clear();
    Words(random, text, 1);
    Indent(out, depth + 2);
    out += "<string>" + text + "</string>\n";
  }
  Indent(out, depth + 1);
  out += "</array>\n";
  if (nesting > 0) {
    Indent(out, depth + 1);
    out += "<key>Actions</key>\n";
    Indent(out, depth + 1);
    out += "<array>\n";
    for (int i = 0; i < 2; ++i) Record(random, out, depth + 2, index * 10 + i, nesting - 1);
    Indent(out, depth + 1);
    out += "</array>\n";
  }
  Indent(out, depth);
  out += "</dict>\n";
}

const std::string& Document() {
  static const std::string document = [] {
    Sequence random;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (int index = 0; out.size() < 5 * 1000 * 1000; ++index) {
      char key[32];
      std::snprintf(key, sizeof key, "Macro%06d", index);
      Indent(out, 1);
      out += std::string("<key>") + key + "</key>\n";
      Record(random, out, 1, index, 2);
    }
    out += "</dict>\n</plist>\n";
    return out;
  }();
  return document;
}

CFDataRef DocumentData() {
  static CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(Document().data()),
                                       CFIndex(Document().size()));
  return data;
}

void OursRead(benchmark::State& state) {
  for (auto _ : state) {
    CFPropertyListRef plist = CFPropertyListCreateFromXMLData(nullptr, DocumentData(), kCFPropertyListImmutable, nullptr);
    if (!plist) {
      state.SkipWithError("the document did not parse");
      break;
    }
    CFRelease(plist);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document().size()));
}

void LibplistRead(benchmark::State& state) {
  for (auto _ : state) {
    plist_t plist = nullptr;
    plist_from_xml(Document().data(), uint32_t(Document().size()), &plist);
    if (!plist) {
      state.SkipWithError("the document did not parse");
      break;
    }
    plist_free(plist);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document().size()));
}

void OursWrite(benchmark::State& state) {
  CFPropertyListRef plist = CFPropertyListCreateFromXMLData(nullptr, DocumentData(), kCFPropertyListImmutable, nullptr);
  for (auto _ : state) {
    CFDataRef data = CFPropertyListCreateXMLData(nullptr, plist);
    if (!data) {
      state.SkipWithError("the tree did not write");
      break;
    }
    CFRelease(data);
  }
  if (plist) CFRelease(plist);
}

void LibplistWrite(benchmark::State& state) {
  plist_t plist = nullptr;
  plist_from_xml(Document().data(), uint32_t(Document().size()), &plist);
  for (auto _ : state) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(plist, &xml, &length);
    if (!xml) {
      state.SkipWithError("the tree did not write");
      break;
    }
    plist_to_xml_free(xml);
  }
  if (plist) plist_free(plist);
}

BENCHMARK(OursRead)->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OursWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistWrite)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every benchmark while the console shows the usual table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        mSeconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
  }
  double Ratio(const std::string& ours, const std::string& theirs) const {
    auto a = mSeconds.find(ours), b = mSeconds.find(theirs);
    return a != mSeconds.end() && b != mSeconds.end() && b->second > 0 ? a->second / b->second : -1;
  }

 private:
  std::map<std::string, double> mSeconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("document: %zu bytes\n", Document().size());
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double read = reporter.Ratio("OursRead", "LibplistRead");
  const double write = reporter.Ratio("OursWrite", "LibplistWrite");
  if (read >= 0) std::printf("ratio read ours/libplist = %.2f\n", read);
  if (write >= 0) std::printf("ratio write ours/libplist = %.2f\n", write);
  return 0;
}
