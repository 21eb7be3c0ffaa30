// Application lists and process lists: loading and writing the stored array, uniqueness, and
// the process list's filtering, moving, ordering and sorting rules.
#include <gmock/gmock.h>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "support/SimApplicationsTestSupport.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XProcessSerialNumberList.h"

namespace {

using ::testing::ElementsAre;

CFDictionaryRef NewApplicationDictionary(const char* inBundleID) {
  CFMutableDictionaryRef dictionary = CreateMutableDictionary(0);
  XTestString identifier(inBundleID);
  CFDictionarySetValue(dictionary, CFSTR("BundleIdentifier"), identifier);
  return dictionary;
}

std::vector<std::string> BundleIdentifiers(const XApplicationList& inList) {
  CFContainer<CFArrayRef> array(inList.CreateCFArray());
  std::vector<std::string> out;
  for (CFIndex i = 0; i < CFArrayGetCount(array.Get()); ++i) {
    auto dictionary = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(array.Get(), i));
    out.push_back(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, CFSTR("BundleIdentifier")))));
  }
  return out;
}

class ApplicationListsTest : public SimApplicationsTest {
 protected:
  // The test's names of the listed processes, in list order.
  std::vector<std::string> Names(const XProcessSerialNumberList& inList) {
    std::vector<std::string> out;
    for (CFIndex i = 0; i < inList.GetCount(); ++i) {
      std::string name = "?";
      for (const auto& [n, psn] : mNamed)
        if (XProcessSerialNumberList::IsSameProcess(psn, inList.Get(i))) name = n;
      out.push_back(name);
    }
    return out;
  }
  ProcessSerialNumber Named(const std::string& inName, const ProcessSerialNumber& inPSN) {
    mNamed.emplace_back(inName, inPSN);
    return inPSN;
  }
  XProcessSerialNumberList ListOf(std::initializer_list<ProcessSerialNumber> inProcesses) {
    XProcessSerialNumberList list;
    for (const ProcessSerialNumber& psn : inProcesses) list.Append(psn);
    return list;
  }

  std::vector<std::pair<std::string, ProcessSerialNumber>> mNamed;
};

TEST_F(ApplicationListsTest, LoadingKeepsEveryApplicationInOrderAndSkipsWhatIsNone) {
  CFContainer<CFDictionaryRef> first(NewApplicationDictionary("first.desktop"));
  CFContainer<CFDictionaryRef> second(NewApplicationDictionary("second.desktop"));
  const void* values[] = {first.Get(), CFSTR("not a dictionary"), second.Get(), first.Get()};
  CFContainer<CFArrayRef> array(CFArrayCreate(nullptr, values, 4, &kCFTypeArrayCallBacks));
  XApplicationList list;
  list.SetFromCFArray(array.Get());
  // Equal entries are all kept.
  EXPECT_THAT(BundleIdentifiers(list), ElementsAre("first.desktop", "second.desktop", "first.desktop"));

  // Something that is no array leaves the list as it was.
  list.SetFromCFArray(reinterpret_cast<CFArrayRef>(first.Get()));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_THAT(Assertions("apps && apps->IsCorrectTypeID()"), ElementsAre("apps && apps->IsCorrectTypeID()|0"));

  XApplicationList copy(list);
  XApplicationList assigned;
  assigned = list;
  EXPECT_THAT(BundleIdentifiers(copy), ElementsAre("first.desktop", "second.desktop", "first.desktop"));
  EXPECT_THAT(BundleIdentifiers(assigned), ElementsAre("first.desktop", "second.desktop", "first.desktop"));
}

TEST_F(ApplicationListsTest, AddUniqueAddsNoSecondEntryOfAnEqualApplication) {
  CFContainer<CFDictionaryRef> stored(NewApplicationDictionary("org.example.Missing.desktop"));
  XApplicationList list;
  list.AddUnique(XApplicationIdentifier(stored.Get()));
  list.AddUnique(XApplicationIdentifier(stored.Get()));
  EXPECT_EQ(list.GetCount(), 1);
  list.Append(XApplicationIdentifier(stored.Get()));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(ApplicationListsTest, IndexOfProcessFindsTheEntryOfItsApplication) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  const qvdesktop::DesktopEntry beta = InstallApplication("Beta");
  const ProcessSerialNumber b = StartApplication("Beta");
  XApplicationList list;
  list.Append(XApplicationIdentifier(RefOf(alpha.path)));
  list.Append(XApplicationIdentifier(RefOf(beta.path)));
  EXPECT_EQ(list.IndexOfProcess(b), 1);
}

TEST_F(ApplicationListsTest, RefreshListsTheRunningProcessesMostRecentlyActiveFirst) {
  XRunningApplicationsList::Start();
  const ProcessSerialNumber a = Named("Alpha", StartApplication("Alpha"));
  const ProcessSerialNumber panel = Named("Panel", StartPanel("Panel"));
  Named("Beta", StartApplication("Beta"));
  Named("self", {0, kCurrentProcess});
  UserActivates(a);
  XProcessSerialNumberList list;
  list.Refresh(false);
  EXPECT_THAT(Names(list), ElementsAre("Alpha", "Beta"));
  list.Refresh(true);
  EXPECT_THAT(Names(list), ElementsAre("Alpha", "Beta", "self", "Panel"));
  (void) panel;
}

TEST_F(ApplicationListsTest, KeepMatchingKeepsTheProcessesOfOneApplicationInOrder) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  InstallApplication("Beta");
  const ProcessSerialNumber a1 = Named("Alpha1", StartApplication("Alpha"));
  const ProcessSerialNumber b = Named("Beta", StartApplication("Beta"));
  const ProcessSerialNumber a2 = Named("Alpha2", StartApplication("Alpha"));
  XProcessSerialNumberList list = ListOf({a2, b, a1});
  EXPECT_EQ(list.IndexOfBundle(RefOf(alpha.path)), 0);
  XTestString alphaID(alpha.id);
  list.KeepMatching(nullptr, alphaID);
  EXPECT_THAT(Names(list), ElementsAre("Alpha2", "Alpha1"));
  const OSType none = 0;
  list.KeepMatching(&none, nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ApplicationListsTest, InsertAndAppendUniqueMoveAProcessThatIsListedAlready) {
  const ProcessSerialNumber p[] = {Named("0", StartApplication("P0")), Named("1", StartApplication("P1")),
                                   Named("2", StartApplication("P2")), Named("3", StartApplication("P3"))};
  XProcessSerialNumberList list = ListOf({p[0], p[1], p[2], p[3]});
  list.InsertUnique(3, p[1], true);
  EXPECT_THAT(Names(list), ElementsAre("0", "2", "1", "3"));
  list.AppendUnique(p[0], true);
  EXPECT_THAT(Names(list), ElementsAre("2", "1", "3", "0"));
  list.AppendUnique(p[0], false);
  EXPECT_THAT(Names(list), ElementsAre("2", "1", "3", "0", "0"));
}

TEST_F(ApplicationListsTest, OrderLikeMovesTheSharedProcessesToTheFrontInTheOtherOrder) {
  const ProcessSerialNumber a = Named("A", StartApplication("A")), b = Named("B", StartApplication("B")),
                            c = Named("C", StartApplication("C")), d = Named("D", StartApplication("D"));
  struct Case {
    std::vector<ProcessSerialNumber> order;
    std::vector<std::string> result;
  } cases[] = {
      {{c}, {"C", "B", "A"}},
      {{d}, {"A", "B", "C"}},  // nothing shared: unchanged
      {{c, a}, {"C", "A", "B"}},
      {{b, d, a}, {"B", "A", "C"}},
  };
  for (const Case& k : cases) {
    XProcessSerialNumberList list = ListOf({a, b, c});
    XProcessSerialNumberList order;
    for (const ProcessSerialNumber& psn : k.order) order.Append(psn);
    list.OrderLike(order);
    EXPECT_EQ(Names(list), k.result);
  }
}

TEST_F(ApplicationListsTest, SortingByNamePutsProcessesWithoutANameLast) {
  InstallApplication("beta");
  InstallApplication("Alpha");
  const ProcessSerialNumber beta = Named("beta", StartApplication("beta"));
  const ProcessSerialNumber alpha = Named("Alpha", StartApplication("Alpha"));
  const ProcessSerialNumber goneFirst = Named("gone1", StartApplication("Gone1"));
  const ProcessSerialNumber goneSecond = Named("gone2", StartApplication("Gone2"));
  Exit(goneSecond);
  Exit(goneFirst);
  XProcessSerialNumberList list = ListOf({goneSecond, beta, goneFirst, alpha});
  list.SortByName();
  EXPECT_THAT(Names(list), ElementsAre("Alpha", "beta", "gone1", "gone2"));
}

TEST_F(ApplicationListsTest, TheQuitRequestOfAProcessThatHasGoneFailsAndSaysSo) {
  const ProcessSerialNumber a = StartApplication("Alpha");
  EXPECT_EQ(XProcessSerialNumberList::SendProcessQuitAE(&a), noErr);
  Settle();
  EXPECT_EQ(XProcessSerialNumberList::SendProcessQuitAE(&a), procNotFound);
  EXPECT_THAT(Assertions("theErr == 0 "), ElementsAre("theErr == 0 |-600"));
}

}  // namespace
