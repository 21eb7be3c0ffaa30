// Application identifiers: which stored field wins, equality and order, copies, finding the
// process, and what the actions ask of the simulated desktop and the file manager.
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <algorithm>
#include <filesystem>

#include "Carbon/Aliases.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/ZXPreferences.h"
#include "support/NotificationTestSupport.h"
#include "Carbon/OSTypes.h"
#include "ProgramSwitcher/PSHideOthers.h"
#include "support/SimApplicationsTestSupport.h"
#include "XCAF/XApplicationIdentifier.h"
#include "XCAF/XApplicationList.h"
#include "XCAF/XException.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using qvdesktop::sim::SimLogEntry;

CFMutableDictionaryRef NewDictionary() { return CreateMutableDictionary(0); }

void SetString(CFMutableDictionaryRef ioDictionary, const char* inKey, const std::string& inValue) {
  XTestString key(inKey), value(inValue);
  CFDictionarySetValue(ioDictionary, key, value);
}
void SetNumber(CFMutableDictionaryRef ioDictionary, const char* inKey, SInt64 inValue) {
  XTestString key(inKey);
  CFContainer<CFNumberRef> number(CreateNumber(inValue));
  CFDictionarySetValue(ioDictionary, key, number.Get());
}
bool Has(CFDictionaryRef inDictionary, const char* inKey) {
  XTestString key(inKey);
  return CFDictionaryContainsKey(inDictionary, key);
}
std::string StringOf(CFDictionaryRef inDictionary, const char* inKey) {
  XTestString key(inKey);
  CFTypeRef value = CFDictionaryGetValue(inDictionary, key);
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? XTestUTF8(static_cast<CFStringRef>(value)) : "<none>";
}

XApplicationIdentifier FromDictionary(const std::function<void(CFMutableDictionaryRef)>& inFill) {
  CFContainer<CFMutableDictionaryRef> dictionary(NewDictionary());
  inFill(dictionary.Get());
  return XApplicationIdentifier(dictionary.Get());
}

XApplicationIdentifier WithCodes(OSType inCreator, OSType inType, const char* inBundleID = nullptr) {
  return FromDictionary([&](CFMutableDictionaryRef d) {
    SetNumber(d, "Creator", inCreator);
    SetNumber(d, "FileType", inType);
    if (inBundleID) SetString(d, "BundleIdentifier", inBundleID);
  });
}

std::string PathOfIdentifier(const XApplicationIdentifier& inApplication) {
  FSRef file;
  return inApplication.GetFSRef(&file) == noErr ? PathOf(file) : "<none>";
}

class ApplicationIdentifierTest : public SimApplicationsTest {
 protected:
  std::vector<std::string> SimRequests() { return mSim->Log().Descriptions(); }
  bool Logged(SimLogEntry::Kind inKind) {
    const auto& entries = mSim->Log().Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const SimLogEntry& e) { return e.kind == inKind; });
  }
  bool IsAlive(const ProcessSerialNumber& inPSN) { return XRunningApplicationsList::IsProcessRunning(inPSN); }
};

TEST_F(ApplicationIdentifierTest, ABundleIdentifierOfAnApplicationNotInstalledIsEnoughAndIsWrittenBack) {
  XApplicationIdentifier application = FromDictionary([](CFMutableDictionaryRef d) {
    SetString(d, "BundleIdentifier", "org.example.Missing.desktop");
    SetString(d, "Name", "Missing");
  });
  EXPECT_TRUE(application.IsInitialized());
  CFContainer<CFMutableDictionaryRef> written(application.CreateDictionary());
  EXPECT_EQ(StringOf(written.Get(), "BundleIdentifier"), "org.example.Missing.desktop");
  EXPECT_EQ(StringOf(written.Get(), "Name"), "Missing");
  EXPECT_TRUE(Has(written.Get(), "Creator"));
  EXPECT_TRUE(Has(written.Get(), "FileType"));
  EXPECT_FALSE(Has(written.Get(), "Alias"));
  EXPECT_FALSE(Has(written.Get(), "NewFile"));
}

TEST_F(ApplicationIdentifierTest, TheStoredPathDecidesOverTheAliasAndAFoundFileDecidesOverStoredFields) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  const qvdesktop::DesktopEntry beta = InstallApplication("Beta");
  AliasHandle record = nullptr;
  const FSRef betaRef = RefOf(beta.path);
  ASSERT_EQ(FSNewAlias(nullptr, &betaRef, &record), noErr);
  CFContainer<CFDataRef> betaAlias(CreateDataFromHandle(record));
  DisposeHandle(record);

  const auto withLocation = [&](const char* inNewFile) {
    return FromDictionary([&](CFMutableDictionaryRef d) {
      SetString(d, "Name", "Stored");
      SetNumber(d, "Creator", MakeOSType("ABCD"));
      CFDictionarySetValue(d, CFSTR("Alias"), betaAlias.Get());
      if (inNewFile) SetString(d, "NewFile", inNewFile);
    });
  };
  // The path wins over the alias; the file found gives its own identifier, name and codes.
  XApplicationIdentifier byPath = withLocation(alpha.path.c_str());
  EXPECT_EQ(PathOfIdentifier(byPath), alpha.path);
  EXPECT_EQ(XTestUTF8(CFCS(byPath.CopyName()).Get()), "Alpha App");
  EXPECT_EQ(byPath.GetAppCreator(), 0u);
  CFContainer<CFMutableDictionaryRef> written(byPath.CreateDictionary());
  EXPECT_EQ(StringOf(written.Get(), "BundleIdentifier"), alpha.id);
  EXPECT_EQ(StringOf(written.Get(), "NewFile"), alpha.path);
  EXPECT_TRUE(Has(written.Get(), "Alias"));

  // Without a path the alias is resolved; an empty path means no location at all.
  EXPECT_EQ(PathOfIdentifier(withLocation(nullptr)), beta.path);
  XApplicationIdentifier nowhere = withLocation("");
  EXPECT_FALSE(nowhere.IsInitialized());
  EXPECT_EQ(PathOfIdentifier(nowhere), "<none>");
}

TEST_F(ApplicationIdentifierTest, CodesOutsideThirtyTwoBitsAreIgnored) {
  for (SInt64 stored : {SInt64(-1), SInt64(4294967296LL)}) {
    XApplicationIdentifier application = FromDictionary([&](CFMutableDictionaryRef d) {
      SetString(d, "BundleIdentifier", "org.example.Codes.desktop");
      SetNumber(d, "Creator", stored);
    });
    EXPECT_EQ(application.GetAppCreator(), 0u) << stored;
  }
  EXPECT_EQ(WithCodes(4294967295u, 0, "org.example.Codes.desktop").GetAppCreator(), 4294967295u);
}

TEST_F(ApplicationIdentifierTest, AValueThatIsNoDictionaryThrows) {
  try {
    XApplicationIdentifier application(reinterpret_cast<CFDictionaryRef>(CFSTR("not a dictionary")));
    FAIL() << "no exception";
  } catch (const XException& e) {
    EXPECT_EQ(e.GetCode(), -123);
    EXPECT_EQ(XTestUTF8(CFCS(e.CopyMessage()).Get()), "dictionary && dictionary->IsCorrectTypeID()");
  }
}

TEST_F(ApplicationIdentifierTest, Equality) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  const OSType unknown = MakeOSType("????");
  const OSType abcd = MakeOSType("ABCD"), type = MakeOSType("APPL");
  XApplicationIdentifier alphaByFile(RefOf(alpha.path));
  XApplicationIdentifier alphaByPathString(XTestString(alpha.path));
  XApplicationIdentifier alphaByIdentifier = WithCodes(0, 0, "org.example.Alpha.desktop");

  struct Case {
    const char* what;
    XApplicationIdentifier a, b;
    bool equal;
  } cases[] = {
      {"both uninitialised", XApplicationIdentifier(), XApplicationIdentifier(), true},
      {"initialised and not", alphaByFile, XApplicationIdentifier(), false},
      // Codes decide before bundle identifiers, but '?' * 4 counts as no code at all.
      {"unknown codes", WithCodes(unknown, unknown, "x.desktop"), WithCodes(unknown, unknown, "y.desktop"), false},
      {"equal real codes", WithCodes(abcd, type, "x.desktop"), WithCodes(abcd, type, "y.desktop"), true},
      {"same bundle identifier", WithCodes(0, 0, "x.desktop"), WithCodes(0, 0, "x.desktop"), true},
      {"other bundle identifier", WithCodes(0, 0, "x.desktop"), WithCodes(0, 0, "X.desktop"), false},
      {"the same file", alphaByFile, alphaByPathString, true},
      // Installed under that identifier, so the identifier finds the very file.
      {"identifier and file", alphaByIdentifier, alphaByFile, true},
      {"found and not found", alphaByFile, WithCodes(abcd, type, "org.example.Gone.desktop"), false},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
  }
}

TEST_F(ApplicationIdentifierTest, Order) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  const qvdesktop::DesktopEntry beta = InstallApplication("Beta");
  // Initialised from a file that has gone since: neither a file nor a bundle identifier.
  const auto gone = [&](const char* inName) {
    const std::string path = mRoot + "/" + inName;
    WriteTextFile(path, "#!/bin/sh\n");
    XApplicationIdentifier application(RefOf(path));
    std::filesystem::remove(path);
    return application;
  };
  struct Case {
    const char* what;
    XApplicationIdentifier a, b;
    bool less;
  } cases[] = {
      {"uninitialised first", XApplicationIdentifier(), WithCodes(0, 0, "a.desktop"), true},
      {"two uninitialised", XApplicationIdentifier(), XApplicationIdentifier(), false},
      {"by path", XApplicationIdentifier(RefOf(alpha.path)), XApplicationIdentifier(RefOf(beta.path)), true},
      {"by path, reversed", XApplicationIdentifier(RefOf(beta.path)), XApplicationIdentifier(RefOf(alpha.path)), false},
      {"missing bundle identifier first", gone("tool"), WithCodes(0, 0, "a.desktop"), true},
      {"by bundle identifier", WithCodes(9, 9, "a.desktop"), WithCodes(1, 1, "b.desktop"), true},
      {"equal bundle identifiers", WithCodes(1, 1, "a.desktop"), WithCodes(9, 9, "a.desktop"), false},
      {"neither, equal codes", gone("one"), gone("two"), false},
  };
  for (Case& c : cases) EXPECT_EQ(c.a < c.b, c.less) << c.what;
}

TEST_F(ApplicationIdentifierTest, NamesThatDifferOnlyInCaseSortTogetherAndAreNeverEqual) {
  const auto named = [](const char* inName) {
    return FromDictionary([&](CFMutableDictionaryRef d) {
      SetString(d, "Name", inName);
      SetString(d, "BundleIdentifier", std::string(inName) + ".desktop");
    });
  };
  XApplicationIdentifier lower = named("editor"), upper = named("Editor");
  EXPECT_NE(XApplicationIdentifier::CompareByName(&lower, &upper), kCFCompareEqualTo);
  EXPECT_EQ(XApplicationIdentifier::CompareByName(&lower, &upper),
            -XApplicationIdentifier::CompareByName(&upper, &lower));

  XApplicationList list;
  for (const char* name : {"Editor", "Browser", "editor", "Zebra", "browser"}) list.Append(named(name));
  list.SortByName();
  std::vector<std::string> sorted;
  for (CFIndex i = 0; i < list.GetCount(); ++i) sorted.push_back(XTestUTF8(CFCS(list[i].CopyName()).Get()));
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(sorted.begin(), sorted.begin() + 2), ::testing::UnorderedElementsAre("Browser", "browser"));
  EXPECT_THAT(std::vector<std::string>(sorted.begin() + 2, sorted.begin() + 4), ::testing::UnorderedElementsAre("Editor", "editor"));
  EXPECT_EQ(sorted[4], "Zebra");
}

TEST_F(ApplicationIdentifierTest, CopiesAndAssignmentsEqualTheirOriginal) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  XApplicationIdentifier notInstalled = WithCodes(0, 0, "org.example.Missing.desktop");
  XApplicationIdentifier copied(notInstalled);
  XApplicationIdentifier assigned;
  assigned = notInstalled;
  for (XApplicationIdentifier* copy : {&copied, &assigned}) {
    EXPECT_TRUE(copy->IsInitialized());
    EXPECT_TRUE(*copy == notInstalled);
  }
  XApplicationIdentifier& self = assigned;
  assigned = self;
  EXPECT_TRUE(assigned == notInstalled);

  // A copy whose stored file has gone finds the application again by its identifier.
  XApplicationIdentifier moved = FromDictionary([&](CFMutableDictionaryRef d) {
    SetString(d, "BundleIdentifier", alpha.id);
    SetString(d, "NewFile", mRoot + "/gone/Alpha.desktop");
  });
  XApplicationIdentifier found(moved);
  EXPECT_EQ(PathOfIdentifier(found), alpha.path);
}

TEST_F(ApplicationIdentifierTest, FindsItsProcessAndForgetsItOnceItHasEnded) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  const qvdesktop::DesktopEntry dock = InstallApplication("Dock");
  XRunningApplicationsList::Start();
  XApplicationIdentifier application(RefOf(alpha.path));
  ProcessSerialNumber psn;
  EXPECT_FALSE(application.GetPSN(&psn));

  const ProcessSerialNumber running = StartApplication("Alpha");
  ASSERT_TRUE(application.GetPSN(&psn));
  EXPECT_TRUE(SamePSN(psn, running));
  EXPECT_TRUE(application.IsApplicationOfProcess(running));
  pid_t pid = 0;
  EXPECT_TRUE(application.GetPID(&pid));
  EXPECT_EQ(pid, IdentityOf(running).pid);

  Exit(running);
  EXPECT_TRUE(application.GetPSN(&psn, false, true));  // the cached one, unchecked
  EXPECT_FALSE(application.GetPSN(&psn));
  EXPECT_FALSE(application.IsRunning());

  // A background-only process is refused when asked, and then not cached either.
  StartPanel("Dock");
  XApplicationIdentifier panel(RefOf(dock.path));
  EXPECT_FALSE(panel.GetPSN(&psn, true));
  EXPECT_TRUE(panel.GetPSN(&psn));
}

TEST_F(ApplicationIdentifierTest, SwitchBringsARunningApplicationForwardOrOpensItsFile) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  InstallApplication("Beta");
  XRunningApplicationsList::Start();
  const ProcessSerialNumber a = StartApplication("Alpha");
  StartApplication("Beta");
  XApplicationIdentifier alphaApp(RefOf(alpha.path));
  alphaApp.Switch();
  Settle();
  EXPECT_TRUE(SamePSN(XRunningApplicationsList::GetFrontProcess(), a));

  Exit(a);
  mSim->Log().Clear();
  alphaApp.Switch();
  EXPECT_THAT(SimRequests(), Contains(HasSubstr("launch " + alpha.id + ": /usr/bin/Alpha")));

  WithCodes(0, 0, "org.example.Missing.desktop").Switch();
  EXPECT_THAT(LogMessages(), Contains("Switch lost application"));
}

TEST_F(ApplicationIdentifierTest, HideQuitAndForceQuitActOnlyOnARunningApplication) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  XRunningApplicationsList::Start();
  XApplicationIdentifier alphaApp(RefOf(alpha.path));
  EXPECT_EQ(alphaApp.Quit(false), noErr);
  alphaApp.Hide();
  alphaApp.ForceQuit(false);
  EXPECT_THAT(SimRequests(), IsEmpty());

  const ProcessSerialNumber a = StartApplication("Alpha", {"one", "two"});
  alphaApp.Hide();
  Settle();
  EXPECT_FALSE(IsProcessVisible(&a));
  EXPECT_EQ(alphaApp.Quit(false), noErr);  // asks each window to close; the last one ends it
  Settle();
  EXPECT_FALSE(IsAlive(a));

  const ProcessSerialNumber b = StartApplication("Alpha");
  mSim->Log().Clear();
  XApplicationIdentifier(RefOf(alpha.path)).ForceQuit(false);
  Settle();
  EXPECT_TRUE(Logged(SimLogEntry::Kind::Kill));
  EXPECT_FALSE(IsAlive(b));
}

TEST_F(ApplicationIdentifierTest, ForceQuitOnlyAsksABackgroundOnlyProcessToQuit) {
  const qvdesktop::DesktopEntry dock = InstallApplication("Dock");
  XRunningApplicationsList::Start();
  // Made from the process, the identifier has it cached; made from the file, it finds it.
  using Make = std::function<XApplicationIdentifier(const ProcessSerialNumber&)>;
  const std::vector<std::pair<const char*, Make>> cases = {
      {"from its process", [](const ProcessSerialNumber& p) { return XApplicationIdentifier(p); }},
      {"from its file", [&](const ProcessSerialNumber&) { return XApplicationIdentifier(RefOf(dock.path)); }},
  };
  for (const auto& [label, make] : cases) {
    SCOPED_TRACE(label);
    const ProcessSerialNumber panel = StartPanel("Dock");
    XApplicationIdentifier application = make(panel);
    mSim->Log().Clear();
    application.ForceQuit(false);
    Settle();
    EXPECT_FALSE(Logged(SimLogEntry::Kind::Kill));
    EXPECT_TRUE(Logged(SimLogEntry::Kind::Close));
    EXPECT_FALSE(IsAlive(panel));
  }
}

TEST_F(ApplicationIdentifierTest, QuitWithRelaunchOpensItAgainOnlyWhenItEndsWithinTenSeconds) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  XRunningApplicationsList::Start();
  const auto launches = [&] {
    const auto& entries = mSim->Log().Entries();
    return std::count_if(entries.begin(), entries.end(), [](const SimLogEntry& e) { return e.kind == SimLogEntry::Kind::Launch; });
  };

  // Quits at once: launched at the first check after its end.
  StartApplication("Alpha");
  mSim->Log().Clear();
  XApplicationIdentifier(RefOf(alpha.path)).Quit(true);
  mClock->Advance(0.05);
  EXPECT_EQ(launches(), 0);
  mClock->Advance(0.06);
  EXPECT_EQ(launches(), 1);

  // Asks about unsaved work and ends only after 12 seconds: not launched again.
  qvdesktop::sim::SimWindowOptions window{.title = "doc", .instanceName = "alpha", .className = "Alpha", .refusesClose = true};
  const qvdesktop::ProcessIdentity slow = mSim->Processes().Start({.executable = "/usr/bin/Alpha"});
  mSim->Windows().OpenWindow(slow, window);
  Settle();
  mSim->Log().Clear();
  XApplicationIdentifier(PSNOf(slow)).Quit(true);
  mClock->Advance(12.0);
  mSim->Processes().Exit(slow);
  mClock->Advance(1.0);
  EXPECT_EQ(launches(), 0);
}

TEST_F(ApplicationIdentifierTest, HideOthersLeavesThisAndTheExcludedApplicationsAlone) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  const qvdesktop::DesktopEntry beta = InstallApplication("Beta");
  const qvdesktop::DesktopEntry gamma = InstallApplication("Gamma");
  XRunningApplicationsList::Start();
  const ProcessSerialNumber a = StartApplication("Alpha");
  const ProcessSerialNumber b = StartApplication("Beta");
  const ProcessSerialNumber c = StartApplication("Gamma");
  XApplicationList excluded;
  excluded.Append(XApplicationIdentifier(RefOf(gamma.path)));
  CFContainer<CFArrayRef> stored(excluded.CreateCFArray());
  ASSERT_TRUE(ZXPreferences::SetObject(kPref_ExcludedApplications, stored.Get()));

  XApplicationIdentifier(RefOf(alpha.path)).SwitchAndHideOthers(true);
  Settle();
  EXPECT_TRUE(IsProcessVisible(&a));
  EXPECT_FALSE(IsProcessVisible(&b));
  EXPECT_TRUE(IsProcessVisible(&c));
  EXPECT_TRUE(SamePSN(XRunningApplicationsList::GetFrontProcess(), a));

  XApplicationIdentifier(RefOf(beta.path)).HideOthers(false);
  Settle();
  EXPECT_FALSE(IsProcessVisible(&a));
  EXPECT_FALSE(IsProcessVisible(&c));
}

TEST_F(ApplicationIdentifierTest, WithoutTheSwitcherRegisteredHideOthersHidesNothing) {
  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  InstallApplication("Beta");
  XRunningApplicationsList::Start();
  const ProcessSerialNumber a = StartApplication("Alpha");
  const ProcessSerialNumber b = StartApplication("Beta");
  XApplicationIdentifier::SetOthersHider(nullptr);
  XApplicationIdentifier(RefOf(alpha.path)).SwitchAndHideOthers(false);
  PSRegisterHideOthers();
  Settle();
  EXPECT_TRUE(IsProcessVisible(&a));
  EXPECT_TRUE(IsProcessVisible(&b));
}

// org.freedesktop.FileManager1 as a file manager offers it, writing down each call.
class FakeFileManager : public QDBusVirtualObject {
 public:
  bool handleMessage(const QDBusMessage& inMessage, const QDBusConnection&) override {
    if (inMessage.interface() != QLatin1String("org.freedesktop.FileManager1")) return false;
    calls.push_back(inMessage.member().toStdString() + " " +
                    inMessage.arguments().value(0).toStringList().join(QLatin1Char(' ')).toStdString());
    return true;
  }
  QString introspect(const QString&) const override { return QString(); }
  std::vector<std::string> calls;
};

TEST_F(ApplicationIdentifierTest, RevealAndGetInfoAskTheFileManager) {
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-file-manager");
  FakeFileManager fileManager;
  ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/FileManager1", &fileManager));
  ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

  const qvdesktop::DesktopEntry alpha = InstallApplication("Alpha");
  XApplicationIdentifier application(RefOf(alpha.path));
  application.RevealInFinder();
  application.GetInfoInFinder();
  PumpUntil([&] { return fileManager.calls.size() >= 2; });
  const std::string uri = "file://" + alpha.path;
  EXPECT_THAT(fileManager.calls, ElementsAre("ShowItems " + uri, "ShowItemProperties " + uri));

  WithCodes(0, 0, "org.example.Missing.desktop").RevealInFinder();
  WithCodes(0, 0, "org.example.Missing.desktop").GetInfoInFinder();
  EXPECT_THAT(LogMessages(), Contains("RevealInFinder lost application"));
  EXPECT_THAT(LogMessages(), Contains("GetInfoInFinder lost application"));
  service.unregisterService("org.freedesktop.FileManager1");
  service.unregisterObject("/org/freedesktop/FileManager1");
  QDBusConnection::disconnectFromBus("fake-file-manager");
}

}  // namespace
