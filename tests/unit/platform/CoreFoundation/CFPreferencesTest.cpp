#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/CFPreferencesTestSupport.h"
#include "Linux/ProcessStartTime.h"
#include "Linux/WholeFileRead.h"

using cftest::Ref;
using cftest::Str;
using cftest::UTF8;
using preftest::gReports;

namespace {

// Another user: the tests run as root, so a real second uid owns what they chown to it.
constexpr uid_t kOtherUser = 65534;

bool CanChown() { return geteuid() == 0; }

std::vector<std::string> ReportsContaining(const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& report : gReports)
    if (report.find(part) != std::string::npos) found.push_back(report);
  return found;
}

// A pid that no process has: a child that has exited and been reaped.
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

class CFPreferences : public preftest::PreferencesTest {
 protected:
  // As every reader of a setting does: synchronise, then copy.
  std::string CopyString(const char* key) {
    CFPreferencesAppSynchronize(Domain());
    Ref value(CFPreferencesCopyAppValue(Ref(Str(key)).as<CFStringRef>(), Domain()));
    if (!value) return "(missing)";
    return CFGetTypeID(value.get()) == CFStringGetTypeID() ? UTF8(value.as<CFStringRef>()) : "(not a string)";
  }
  bool SetString(const char* key, const char* value) {
    Ref name(Str(key)), text(value ? Str(value) : nullptr);
    CFPreferencesSetAppValue(name.as<CFStringRef>(), text.get(), Domain());
    return CFPreferencesAppSynchronize(Domain());
  }
  // A change made by another process of the user, while this one keeps its own view.
  void SetStringInAnotherProcess(const char* key, const char* value) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(SetString(key, value) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
};

TEST_F(CFPreferences, SetWritesAPrivateXMLFileThatReadsBack) {
  EXPECT_EQ(CopyString("Name"), "(missing)");
  EXPECT_TRUE(SetString("Name", "first"));
  Ref count(CreateInt(7));
  CFPreferencesSetAppValue(CFSTR("Count"), count.get(), Domain());
  EXPECT_TRUE(CFPreferencesAppSynchronize(Domain()));

  EXPECT_EQ(CopyString("Name"), "first");
  Ref onDisk(CopyDomainFileDictionary());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(CFDictionaryGetCount(onDisk.as<CFDictionaryRef>()), 2);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(onDisk.as<CFDictionaryRef>(), CFSTR("Count")), count.get()));
  EXPECT_EQ(Mode(DomainPath()), 0600u);
  EXPECT_EQ(Mode(Folder()), 0700u);
  // Nothing of the writes is left behind but the file and its lock.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{std::string(kDomainName) + ".plist",
                                                       std::string(kDomainName) + ".plist.lock"}));

  EXPECT_TRUE(SetString("Name", nullptr));
  EXPECT_EQ(CopyString("Name"), "(missing)");
  Ref afterRemoval(CopyDomainFileDictionary());
  ASSERT_TRUE(afterRemoval);
  EXPECT_EQ(CFDictionaryGetCount(afterRemoval.as<CFDictionaryRef>()), 1);
}

TEST_F(CFPreferences, StoredValueIsACopyOfTheCallersObject) {
  Ref text(CFStringCreateMutableCopy(nullptr, 0, CFSTR("before")));
  CFPreferencesSetAppValue(CFSTR("Text"), text.get(), Domain());
  CFStringAppend(static_cast<CFMutableStringRef>(const_cast<void*>(text.get())), CFSTR(" and after"));
  EXPECT_EQ(CopyString("Text"), "before");
}

TEST_F(CFPreferences, ReadSeesWhatAnotherProcessWroteAMomentAgo) {
  EXPECT_TRUE(SetString("Mine", "1"));
  EXPECT_EQ(CopyString("Theirs"), "(missing)");
  for (const char* value : {"a", "b", "c"}) {
    SetStringInAnotherProcess("Theirs", value);
    EXPECT_EQ(CopyString("Theirs"), value);
  }
  EXPECT_EQ(CopyString("Mine"), "1");
}

TEST_F(CFPreferences, SetKeepsKeysThisProcessNeverSaw) {
  EXPECT_EQ(CopyString("Anything"), "(missing)");  // the domain is looked at before the file exists
  WriteDomainDictionary("<key>Theirs</key><string>kept</string>\n<key>Number</key><integer>3</integer>\n");
  // Written directly, without reading first: the set itself must pick up the other keys.
  CFPreferencesSetAppValue(CFSTR("Mine"), CFSTR("new"), Domain());

  Ref onDisk(CopyDomainFileDictionary());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(CFDictionaryGetCount(onDisk.as<CFDictionaryRef>()), 3);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(onDisk.as<CFDictionaryRef>(), CFSTR("Theirs")), CFSTR("kept")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(onDisk.as<CFDictionaryRef>(), CFSTR("Mine")), CFSTR("new")));
}

TEST_F(CFPreferences, UnreadableFileReadsAsMissingAndIsKeptAsideByTheNextSet) {
  const struct {
    const char* what;
    std::string contents;
  } cases[] = {
      {"no XML", "this is not a property list\n"},
      {"a torn file", cftest::Document("<dict>\n<key>Old</key><string>va")},
      {"an array", cftest::Document("<array><string>Old</string></array>\n")},
      {"not UTF-8", cftest::Document("<dict>\n<key>Old</key><string>caf\xE9</string>\n</dict>\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    gReports.clear();
    WriteDomainFile(c.contents);

    EXPECT_EQ(CopyString("Old"), "(missing)");
    EXPECT_EQ(CopyString("Other"), "(missing)");
    ASSERT_EQ(gReports.size(), 1u) << "reported once";
    EXPECT_NE(gReports[0].find("is not a property list"), std::string::npos) << gReports[0];

    EXPECT_TRUE(SetString("New", "value"));
    EXPECT_EQ(CopyString("New"), "value");
    Ref onDisk(CopyDomainFileDictionary());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(CFDictionaryGetCount(onDisk.as<CFDictionaryRef>()), 1);

    std::vector<std::string> kept;
    for (const std::string& name : FolderEntries()) {
      if (name.starts_with(std::string(kDomainName) + ".plist.unreadable-")) kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(Folder() + "/" + kept[0]), c.contents);
    ASSERT_EQ(gReports.size(), 2u);
    EXPECT_NE(gReports[1].find(kept[0]), std::string::npos) << gReports[1];
  }
}

TEST_F(CFPreferences, ChangeThatCannotBeWrittenStaysInEffectAndIsWrittenLater) {
  // A folder where the lock file belongs: nothing can be written, whoever runs the test.
  std::filesystem::create_directories(DomainPath() + ".lock");
  EXPECT_FALSE(SetString("Waiting", "yes"));
  EXPECT_EQ(CopyString("Waiting"), "yes");
  EXPECT_FALSE(std::filesystem::exists(DomainPath()));
  EXPECT_FALSE(gReports.empty());

  std::filesystem::remove(DomainPath() + ".lock");
  EXPECT_TRUE(CFPreferencesAppSynchronize(Domain()));
  Ref onDisk(CopyDomainFileDictionary());
  ASSERT_TRUE(onDisk);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(onDisk.as<CFDictionaryRef>(), CFSTR("Waiting")), CFSTR("yes")));
}

TEST_F(CFPreferences, ValueThatIsNoPropertyListIsRefusedAndSynchronisationSaysSo) {
  Ref url(CFURLCreateWithString(nullptr, CFSTR("file:///tmp"), nullptr));
  CFPreferencesSetAppValue(CFSTR("Where"), url.get(), Domain());
  EXPECT_FALSE(CFPreferencesAppSynchronize(Domain()));
  EXPECT_TRUE(CFPreferencesAppSynchronize(Domain()));
  EXPECT_EQ(CopyString("Where"), "(missing)");
  EXPECT_FALSE(std::filesystem::exists(DomainPath()));
}

TEST_F(CFPreferences, CurrentApplicationIsTheMainBundlesDomain) {
  CFPreferencesSetAppValue(CFSTR("Debug"), CFSTR("all"), kCFPreferencesCurrentApplication);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/com.velmont.quorvane.tests.plist"));
  Ref value(CFPreferencesCopyAppValue(CFSTR("Debug"), CFSTR("com.velmont.quorvane.tests")));
  EXPECT_TRUE(CFEqual(value.get(), CFSTR("all")));
}

TEST_F(CFPreferences, FolderFollowsTheBaseDirectoryRules) {
  const struct {
    std::string configHome;  // empty: unset
    std::string file;
  } cases[] = {
      {mFolder + "/elsewhere", mFolder + "/elsewhere/Quorvane/" + kDomainName + ".plist"},
      {"relative/config", mFolder + "/.config/Quorvane/" + kDomainName + ".plist"},
      {"", mFolder + "/.config/Quorvane/" + kDomainName + ".plist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configHome);
    std::filesystem::remove_all(mFolder + "/.config");
    if (c.configHome.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
    EXPECT_TRUE(SetString("Where", c.configHome.c_str()));
    EXPECT_TRUE(std::filesystem::exists(c.file));
  }
}

TEST_F(CFPreferences, TwoProcessesWritingDifferentKeysAtOnceLoseNothing) {
  constexpr int kWriters = 2;
  constexpr int kKeysEach = 60;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t writers[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      close(start[1]);
      char go;
      [[maybe_unused]] ssize_t ignored = read(start[0], &go, 1);  // returns once the parent lets all go
      bool written = true;
      for (int k = 0; k < kKeysEach; ++k) {
        const std::string key = "writer" + std::to_string(w) + "-key" + std::to_string(k);
        Ref name(Str(key.c_str())), value(CreateInt(w * 1000 + k));
        CFPreferencesSetAppValue(name.as<CFStringRef>(), value.get(), Domain());
        written = CFPreferencesAppSynchronize(Domain()) && written;
      }
      _exit(written ? 0 : 1);
    }
  }
  close(start[0]);
  close(start[1]);
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  Ref onDisk(CopyDomainFileDictionary());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(CFDictionaryGetCount(onDisk.as<CFDictionaryRef>()), kWriters * kKeysEach);
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeysEach; ++k) {
      const std::string key = "writer" + std::to_string(w) + "-key" + std::to_string(k);
      Ref name(Str(key.c_str())), expected(CreateInt(w * 1000 + k));
      Ref value(CFPreferencesCopyAppValue(name.as<CFStringRef>(), Domain()));
      EXPECT_TRUE(value && CFEqual(value.get(), expected.get())) << key;
    }
  }
}

TEST_F(CFPreferences, FolderOfOursOpenToOthersIsMadePrivateBeforeItIsRead) {
  const struct {
    mode_t mode;
    mode_t after;
  } cases[] = {{0777, 0700}, {01777, 0700}, {0770, 0700}, {0755, 0755}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    std::filesystem::remove_all(Folder());
    WriteDomainDictionary("<key>Name</key><string>kept</string>\n");
    ASSERT_EQ(chmod(Folder().c_str(), c.mode), 0);
    EXPECT_EQ(CopyString("Name"), "kept");
    EXPECT_EQ(Mode(Folder()), c.after);
  }
  EXPECT_TRUE(gReports.empty());
}

TEST_F(CFPreferences, AnotherUsersFolderIsRefusedOnceAndItsSettingsReadAsMissing) {
  if (!CanChown()) GTEST_SKIP() << "needs root to give a folder to another user";
  WriteDomainDictionary("<key>Name</key><string>theirs</string>\n");
  const std::string leftover = DomainPath() + ".tmp-" + std::to_string(GonePid()) + "-1-0123abcd";
  std::ofstream(leftover) << "";
  const std::string before = ReadFile(DomainPath());
  ASSERT_EQ(chown(Folder().c_str(), kOtherUser, kOtherUser), 0);

  EXPECT_EQ(CopyString("Name"), "(missing)");
  Ref other(CFPreferencesCopyAppValue(CFSTR("Name"), CFSTR("com.velmont.quorvane.otherprefstest")));
  EXPECT_FALSE(other);
  EXPECT_FALSE(SetString("Name", "mine"));
  EXPECT_EQ(CopyString("Name"), "mine") << "a change stays in effect for this process";

  EXPECT_EQ(ReadFile(DomainPath()), before);
  EXPECT_TRUE(std::filesystem::exists(leftover)) << "nothing is swept from another user's folder";
  ASSERT_EQ(gReports.size(), 1u);
  EXPECT_NE(gReports[0].find(Folder() + " belongs to another user (uid 65534"), std::string::npos) << gReports[0];
}

TEST_F(CFPreferences, DomainFileThatIsNoFileOfTheUsersIsNotReadAndIsReplacedByTheNextSet) {
  const struct {
    const char* what;
    bool needsRoot;
    void (*make)(const std::string& path);
    const char* reported;
  } cases[] = {
      {"another user's file", true,
       [](const std::string& path) { ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0); },
       "belongs to another user"},
      {"a FIFO", false,
       [](const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       "is not a regular file"},
      {"a file larger than any domain", false,
       [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), off_t(qvlinux::kMaximumWholeFileSize) + 1), 0); },
       "is larger than 64 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !CanChown()) continue;
    std::filesystem::remove_all(Folder());
    gReports.clear();
    WriteDomainDictionary("<key>Name</key><string>theirs</string>\n");
    c.make(DomainPath());

    EXPECT_EQ(CopyString("Name"), "(missing)");
    EXPECT_EQ(CopyString("Name"), "(missing)");
    ASSERT_EQ(gReports.size(), 1u) << "reported once";
    EXPECT_NE(gReports[0].find(DomainPath() + " " + c.reported), std::string::npos) << gReports[0];

    EXPECT_TRUE(SetString("Name", "mine"));
    Ref onDisk(CopyDomainFileDictionary());
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(onDisk.as<CFDictionaryRef>(), CFSTR("Name")), CFSTR("mine")));
    EXPECT_EQ(ReportsContaining(".plist.unreadable-").size(), 1u) << "what was there is kept aside";
  }
}

TEST_F(CFPreferences, TemporariesOfWritersThatAreGoneAreSweptAtTheFirstLook) {
  const std::string me = std::to_string(getpid());
  const std::optional<uint64_t> myStart = qvlinux::ReadProcessStartTime(getpid());
  ASSERT_TRUE(myStart);
  const std::string gone = std::to_string(GonePid());
  const std::string domain = std::string(kDomainName) + ".plist";
  const struct {
    std::string name;
    bool kept;
  } cases[] = {
      {domain + ".tmp-" + me + "-" + std::to_string(*myStart) + "-0123abcd", true},       // a live writer's
      {domain + ".tmp-" + me + "-" + std::to_string(*myStart + 1) + "-0123abcd", false},  // its pid's earlier owner's
      {domain + ".tmp-" + gone + "-" + std::to_string(*myStart) + "-0123abcd", false},
      {"com.velmont.quorvane.other.plist.tmp-" + gone + "-5-89abcdef", false},  // every domain of the folder
      // Named the older way, without the start time: only a pid nobody has will do.
      {domain + ".tmp-" + gone + "-0123abcd", false},
      {domain + ".tmp-" + me + "-0123abcd", true},
      // Not a temporary of ours.
      {"notes.txt.tmp-" + gone + "-5-0123abcd", true},
      {domain + ".tmp-" + gone + "-5-0123abcd.keep", true},
  };
  std::filesystem::create_directories(Folder());
  for (const auto& c : cases) std::ofstream(Folder() + "/" + c.name) << "partial";

  EXPECT_EQ(CopyString("Anything"), "(missing)");
  for (const auto& c : cases)
    EXPECT_EQ(std::filesystem::exists(Folder() + "/" + c.name), c.kept) << c.name;
}

}  // namespace
