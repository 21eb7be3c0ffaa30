#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFoundation/ObserverEntries.h"

namespace {

using Heard = std::vector<std::string>;
using Entries = qvcf::ObserverEntries<std::function<void()>>;

QStringList gReports;

// Observers "a" and "b" in that order; a's call changes the entries, then records "a" from its
// own captured state, so a call that outlived its entry would show.
struct Observers {
  Entries entries;
  Heard heard;
  qvcf::ObserverId a = 0, b = 0;

  Heard Round() {
    heard.clear();
    entries.CallEach(entries.Due(), "test observer", [](const std::function<void()>& call) { call(); });
    return heard;
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(Observers&)> aDoes;
  Heard first, second;
  QStringList reports;
};

const ChangeCase kChanges[] = {
    {"RemovesALaterOne", [](Observers& o) { o.entries.Remove(o.b); }, {"a"}, {"a"}, {}},
    {"RemovesItself", [](Observers& o) { o.entries.Remove(o.a); }, {"a", "b"}, {"b"}, {}},
    {"RemovesAll", [](Observers& o) { o.entries.Clear(); }, {"a"}, {}, {}},
    {"AddsOneThatWaitsForTheNextRound",
     [](Observers& o) { o.entries.Add([&o] { o.heard.push_back("added"); }); },
     {"a", "b"},
     {"a", "b", "added"},
     {}},
    {"Throws", [](Observers&) { throw std::runtime_error("broke"); }, {"b"}, {"b"},
     {"WARNING: Uncaught Exception in test observer: broke", "WARNING: Uncaught Exception in test observer: broke"}},
};

class ObserverEntriesChangedByACall : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ObserverEntriesChangedByACall, CallsOnlyWhatIsRegisteredWhenItsTurnComes) {
  Observers o;
  const ChangeCase& c = GetParam();
  o.a = o.entries.Add([&o, &c, tag = std::string("a")] {
    c.aDoes(o);
    o.heard.push_back(tag);
  });
  o.b = o.entries.Add([&o] { o.heard.push_back("b"); });

  gReports.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& inMessage) { gReports << inMessage; });
  const Heard first = o.Round();
  const Heard second = o.Round();
  qInstallMessageHandler(previous);

  EXPECT_EQ(first, c.first);
  EXPECT_EQ(second, c.second);
  EXPECT_EQ(gReports, c.reports);
}

INSTANTIATE_TEST_SUITE_P(Rules, ObserverEntriesChangedByACall, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
