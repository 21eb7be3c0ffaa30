// The volume action's stored percentage and what it does without a sound server, and the user
// switch against a stand-in display manager on a private bus.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <memory>

#include "Actions/AFastUserSwitch.h"
#include "Actions/ASystemVolume.h"
#include "Linux/UserAccounts.h"
#include "SystemServices/ServiceBuses.h"
#include "SystemServices/SystemCommands.h"
#include "support/EngineTestSupport.h"
#include "support/FakeBusServices.h"

namespace {

class VolumeAndUserSwitchActionsTest : public NotificationTest {
 protected:
  size_t LogCount(const std::string& inLine) {
    const std::vector<std::string> log = LogMessages();
    return std::count(log.begin(), log.end(), inLine);
  }
};

TEST_F(VolumeAndUserSwitchActionsTest, TheVolumeIsAnUnsignedPercentageWithFiftyForAnythingElse) {
  CFContainer<CFNumberRef> big(CreateIntNumber(150)), widest(CreateIntNumber(4294967295LL)),
      negative(CreateIntNumber(-1)), tooWide(CreateIntNumber(1LL << 33));
  const struct {
    CFTypeRef stored;
    UInt32 read;
  } cases[] = {{big.Get(), 150}, {widest.Get(), 4294967295u}, {negative.Get(), 50}, {tooWide.Get(), 50},
               {CFSTR("80"), 50}, {nullptr, 50}};
  for (const auto& c : cases) {
    CFContainer<CFMutableDictionaryRef> stored(CreateDictionaryOf({{"MacroActionType", CFSTR("SystemVolume")}}));
    if (c.stored) CFDictionarySetValue(stored.Get(), CFSTR("Volume"), c.stored);
    std::unique_ptr<HBaseAction> read(HBaseAction::CreateFromDictionary(stored.Get()));
    EXPECT_EQ(static_cast<ASystemVolume*>(read.get())->GetVolume(), c.read);
    CFContainer<CFMutableDictionaryRef> written(read->CreateDictionary());
    std::unique_ptr<HBaseAction> again(HBaseAction::CreateFromDictionary(written.Get()));
    EXPECT_EQ(static_cast<ASystemVolume*>(again.get())->GetVolume(), c.read);
  }
  ASystemVolume loud;
  loud.SetVolume(150);
  CFCS title(loud.GetTitle());
  EXPECT_EQ(XTestUTF8(title.Get()), "Set the Volume to 150%");
}

TEST_F(VolumeAndUserSwitchActionsTest, WithoutASoundServerTheVolumeIsNotSetAndSaysSoAtOnce) {
  const char* saved = getenv("PULSE_SERVER");
  const std::string previous = saved ? saved : "";
  setenv("PULSE_SERVER", ("unix:" + mRoot + "/no-server").c_str(), 1);
  ASystemVolume action;
  const double start = qvcf::RunLoopMonotonicNow();
  EXPECT_EQ(action.DoAction(), 0.0f);
  EXPECT_LT(qvcf::RunLoopMonotonicNow() - start, 1.5);
  if (saved)
    setenv("PULSE_SERVER", previous.c_str(), 1);
  else
    unsetenv("PULSE_SERVER");
  std::vector<std::string> lines;
  for (const std::string& line : LogMessages())
    if (line.rfind("Volume not set: ", 0) == 0) lines.push_back(line);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(VolumeAndUserSwitchActionsTest, TheSwitchGoesToTheDisplayManagerOnlyForAnotherKnownUser) {
  BusForEveryUser bus;
  ASSERT_FALSE(bus.Address().isEmpty());
  qvservices::UseBusForServicesForTesting(bus.Address().toStdString());
  setenv("XDG_SEAT_PATH", "/org/freedesktop/DisplayManager/Seat7", 1);
  const std::optional<qvlinux::UserAccount> me = qvlinux::CurrentUserAccount();
  ASSERT_TRUE(me);
  // Another account of the password database, whichever comes first.
  std::optional<qvlinux::UserAccount> other;
  for (const char* name : {"daemon", "nobody", "bin"})
    if (auto account = qvlinux::UserAccountWithFullName(name); account && account->uid != me->uid) {
      other = account;
      break;
    }
  ASSERT_TRUE(other) << "no second account to switch to";
  CFCS otherName(CFStringCreateWithCString(nullptr, other->fullName.c_str(), kCFStringEncodingUTF8));
  CFCS myName(CFStringCreateWithCString(nullptr, me->fullName.c_str(), kCFStringEncodingUTF8));

  AFastUserSwitch toOther;
  toOther.SetUserName(otherName.Get());
  EXPECT_EQ(toOther.DoAction(), 0.0f);
  EXPECT_EQ(LogCount("User switch not performed: org.freedesktop.DisplayManager does not answer on the bus"), 1u);

  FakeBusService displayManager(bus.Address(), "org.freedesktop.DisplayManager");
  ASSERT_TRUE(displayManager.Registered());
  AFastUserSwitch toMe, toNobody;
  toMe.SetUserName(myName.Get());
  toNobody.SetUserName(CFSTR("Nobody \"Quoted\" Here"));
  EXPECT_EQ(toMe.DoAction(), 0.0f);
  EXPECT_EQ(toNobody.DoAction(), 0.0f);
  EXPECT_EQ(toOther.DoAction(), 8.0f);
  ASSERT_TRUE(PumpUntil([&] { return !displayManager.Calls().empty(); }));
  PumpFor(50);
  ASSERT_EQ(displayManager.Calls().size(), 1u);
  const FakeBusCall& call = displayManager.Calls()[0];
  EXPECT_EQ(call.path, "/org/freedesktop/DisplayManager/Seat7");
  EXPECT_EQ(call.interface, "org.freedesktop.DisplayManager.Seat");
  EXPECT_EQ(call.member, "SwitchToUser");
  EXPECT_EQ(call.arguments, (QVariantList{QString::fromStdString(other->login), QString()}));
  EXPECT_EQ(LogCount("Cant switch to current user"), 1u);
  EXPECT_EQ(LogCount("User switch not performed: no user is named Nobody \"Quoted\" Here"), 1u);
  unsetenv("XDG_SEAT_PATH");
  qvservices::UseBusForServicesForTesting("");
}

}  // namespace
