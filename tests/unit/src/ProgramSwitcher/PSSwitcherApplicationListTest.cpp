// The program switcher's list on the simulated desktop: its orders with the additional and
// excluded applications, the three indices, the rules of the marks, and what a commit does.
#include <gmock/gmock.h>

#include <algorithm>

#include "CFMethods/CFContainer.h"
#include "ProgramSwitcher/PSSwitcherApplicationList.h"
#include "desktop/sim/SimLog.h"
#include "support/SimApplicationsTestSupport.h"

namespace {

using ::testing::ElementsAreArray;
using qvdesktop::sim::SimLogEntry;

class PSSwitcherApplicationListTest : public SimApplicationsTest {
 protected:
  void SetUp() override {
    SimApplicationsTest::SetUp();
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) mEntries[name] = InstallApplication(name);
    XRunningApplicationsList::Start();
  }
  XApplicationIdentifier App(const std::string& inName) {
    CFCS path(CFStringCreateWithCString(nullptr, mEntries.at(inName).path.c_str(), kCFStringEncodingUTF8));
    return XApplicationIdentifier(path.Get());
  }
  XApplicationList Apps(std::initializer_list<const char*> inNames) {
    XApplicationList list;
    for (const char* name : inNames) list.Append(App(name));
    return list;
  }
  // Each entry as its name, with "*" when it is running.
  static std::vector<std::string> Listed(const PSSwitcherApplicationList& inList) {
    std::vector<std::string> names;
    for (CFIndex i = 0; i < inList.GetCount(); ++i) {
      std::string name = XTestUTF8(CFCS(inList.CopyName(i)).Get());
      names.push_back(name.substr(0, name.find(' ')) + (inList.IsRunning(i) ? "*" : ""));
    }
    return names;
  }
  size_t Count(SimLogEntry::Kind inKind, const std::string& inText = "") {
    const auto& entries = mSim->Log().Entries();
    return std::count_if(entries.begin(), entries.end(), [&](const SimLogEntry& e) {
      return e.kind == inKind && e.text.find(inText) != std::string::npos;
    });
  }

  std::map<std::string, qvdesktop::DesktopEntry> mEntries;
};

TEST_F(PSSwitcherApplicationListTest, OrdersAdditionalAndExcludedApplicationsAndTheIndicesOfTheFinalList) {
  StartApplication("Gamma");
  StartApplication("Alpha");
  StartApplication("Beta");  // in front, Alpha before it
  const struct {
    SInt32 order;
    std::initializer_list<const char*> additional, excluded;
    std::vector<std::string> listed;
    CFIndex front, previous;
  } cases[] = {
      {0, {"Delta", "Beta"}, {"Gamma"}, {"Alpha*", "Beta*", "Delta"}, 1, 0},
      {0, {"Epsilon", "Delta"}, {}, {"Alpha*", "Beta*", "Delta", "Epsilon", "Gamma*"}, 1, 0},
      {1, {"Delta", "Beta"}, {"Gamma"}, {"Beta*", "Alpha*", "Delta"}, 0, 1},
      {2, {"Epsilon", "Delta"}, {}, {"Beta*", "Alpha*", "Gamma*", "Epsilon", "Delta"}, 0, 1},
      // An excluded front application goes, and so does its index.
      {2, {}, {"Beta"}, {"Alpha*", "Gamma*"}, -1, 0},
      // An unknown order lists no processes; an additional application that runs still has
      // its process found for the indices.
      {7, {"Delta", "Beta"}, {}, {"Delta", "Beta"}, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << ", first " << c.listed.front());
    const XApplicationList additional = Apps(c.additional), excluded = Apps(c.excluded);
    PSSwitcherApplicationList list(&c.order, &additional, &excluded);
    EXPECT_THAT(Listed(list), ElementsAreArray(c.listed));
    EXPECT_EQ(list.GetFrontIndex(), c.front);
    EXPECT_EQ(list.GetPreviousFrontIndex(), c.previous);
    EXPECT_EQ(list.GetFinderIndex(), -1);  // no running program is the Finder here
  }
}

TEST_F(PSSwitcherApplicationListTest, WithNothingRunningTheListIsEmptyAndHasNoIndices) {
  const SInt32 byUse = 2;
  PSSwitcherApplicationList list(&byUse, NULL, NULL);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetFrontIndex(), -1);
  EXPECT_EQ(list.GetPreviousFrontIndex(), -1);
  EXPECT_EQ(list.GetFinderIndex(), -1);
}

TEST_F(PSSwitcherApplicationListTest, MarksKeepTheirRulesOnRunningAndNotRunningEntries) {
  StartApplication("Alpha");
  enum Op { Launch, Quit, ForceQuit, Hide };
  struct Flags {
    bool launch, quit, forceQuit, wantsHidden;
    bool operator==(const Flags&) const = default;
  };
  const struct {
    const char* what;
    bool running;
    std::vector<std::pair<Op, bool>> ops;
    Flags expected;
  } cases[] = {
      {"launch on a running entry is refused", true, {{Launch, true}}, {false, false, false, false}},
      {"quit then launch means relaunch", true, {{Quit, true}, {Launch, true}}, {true, true, false, false}},
      {"quit again clears the relaunch", true, {{Quit, true}, {Launch, true}, {Quit, true}}, {false, true, false, false}},
      {"force quit replaces quit", true, {{Quit, true}, {ForceQuit, true}}, {false, false, true, false}},
      {"quit replaces force quit", true, {{ForceQuit, true}, {Launch, true}, {Quit, true}}, {false, true, false, false}},
      {"hide on a running entry", true, {{Hide, true}}, {false, false, false, true}},
      {"launch on a not-running entry", false, {{Launch, true}}, {true, false, false, false}},
      {"quit, force quit and hide refused when not running", false,
       {{Quit, true}, {ForceQuit, true}, {Hide, true}}, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PSSwitcherApplicationList list(App(c.running ? "Alpha" : "Delta"));
    ASSERT_EQ(list.IsRunning(0), c.running);
    for (const auto& [op, value] : c.ops) {
      switch (op) {
        case Launch: list.SetLaunchMark(0, value); break;
        case Quit: list.SetQuitMark(0, value); break;
        case ForceQuit: list.SetForceQuitMark(0, value); break;
        case Hide: list.SetWantsHidden(0, value); break;
      }
    }
    const Flags flags{list.IsMarkedLaunch(0), list.IsMarkedQuit(0), list.IsMarkedForceQuit(0), list.WantsHidden(0)};
    EXPECT_TRUE(flags == c.expected);
    EXPECT_EQ(list.IsShowHideChanged(0), c.expected.wantsHidden);
  }
  PSSwitcherApplicationList list(App("Alpha"));
  list.SetQuitMark(-1, true);
  list.SetWantsHidden(5, true);
  EXPECT_FALSE(list.IsMarkedQuit(-1));
  EXPECT_FALSE(list.WantsHidden(5));
  EXPECT_FALSE(list.IsMarkedQuit(0));
}

TEST_F(PSSwitcherApplicationListTest, CommitAppliesEveryMarkAndLaunchesAnEntryOnceWhateverAsks) {
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  const ProcessSerialNumber beta = StartApplication("Beta");
  const ProcessSerialNumber gamma = StartApplication("Gamma");
  const SInt32 byName = 0;
  const XApplicationList additional = Apps({"Delta", "Epsilon"});
  PSSwitcherApplicationList list(&byName, &additional, NULL);
  ASSERT_THAT(Listed(list), ElementsAreArray({"Alpha*", "Beta*", "Delta", "Epsilon", "Gamma*"}));
  list.SetWantsHidden(0, true);
  list.SetQuitMark(1, true);
  list.SetLaunchMark(1, true);  // relaunch
  list.SetLaunchMark(2, true);
  list.SetForceQuitMark(4, true);
  mSim->Log().Clear();

  // The HUD brings its selection forward first, then commits every mark.
  list.ActivateOrLaunch(2);
  list.CommitChanges();
  Settle();
  EXPECT_FALSE(IsProcessVisible(&alpha));
  EXPECT_FALSE(XRunningApplicationsList::IsProcessRunning(beta));
  EXPECT_FALSE(XRunningApplicationsList::IsProcessRunning(gamma));
  EXPECT_EQ(Count(SimLogEntry::Kind::Kill), 1u);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch, mEntries.at("Delta").id), 1u);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch, mEntries.at("Epsilon").id), 0u);
  mClock->Advance(1.0);
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch, mEntries.at("Beta").id), 1u);  // the relaunch
}

TEST_F(PSSwitcherApplicationListTest, ActivateOrLaunchBringsARunningEntryForwardAndIgnoresIndicesOutside) {
  const ProcessSerialNumber alpha = StartApplication("Alpha");
  StartApplication("Beta");
  const SInt32 byUse = 2;
  PSSwitcherApplicationList list(&byUse, NULL, NULL);
  ASSERT_THAT(Listed(list), ElementsAreArray({"Beta*", "Alpha*"}));
  list.ActivateOrLaunch(-1);
  list.ActivateOrLaunch(2);
  list.ActivateOrLaunch(1);
  Settle(0.5);
  EXPECT_TRUE(SamePSN(XRunningApplicationsList::GetFrontProcess(), alpha));
  EXPECT_EQ(Count(SimLogEntry::Kind::Launch), 0u);
}

}  // namespace
