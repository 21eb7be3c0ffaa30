// Reading .desktop files, and finding the entry that describes a running program.
#include <gmock/gmock.h>

#include "desktop/ApplicationMatcher.h"
#include "desktop/DesktopEntryFile.h"

namespace qvdesktop {
namespace {

TEST(DesktopEntryFileTest, ReadsTheDesktopEntryGroupWithLocalisedNames) {
  const std::string text =
      "# comment\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Text Editor\n"
      "Name[de]=Texteditor\n"
      "Name[de_CH]=Texteditor (Schweiz)\n"
      "GenericName=Editor\n"
      "Icon = editor \n"
      "Exec=editor\\s--new %F\n"
      "TryExec=editor\n"
      "StartupWMClass=EditorClass\n"
      "NoDisplay=true\n"
      "[Desktop Action New]\n"
      "Name=Should not count\n"
      "Exec=other\n";
  auto parsed = ParseDesktopEntry(text, "editor.desktop", "/x/editor.desktop", LocaleKeysFor("de_AT.UTF-8"));
  ASSERT_TRUE(parsed);
  const DesktopEntry& entry = parsed->entry;
  EXPECT_EQ(entry.id, "editor.desktop");
  EXPECT_EQ(entry.type, "Application");
  EXPECT_EQ(entry.name, "Texteditor");
  EXPECT_EQ(entry.genericName, "Editor");
  EXPECT_EQ(entry.icon, "editor");
  EXPECT_EQ(entry.exec, "editor --new %F");
  EXPECT_EQ(entry.tryExec, "editor");
  EXPECT_EQ(entry.startupWMClass, "EditorClass");
  EXPECT_TRUE(entry.noDisplay);
  EXPECT_FALSE(parsed->hidden);

  EXPECT_EQ(ParseDesktopEntry(text, "e", "p", LocaleKeysFor("de_CH.UTF-8@euro"))->entry.name, "Texteditor (Schweiz)");
  EXPECT_EQ(ParseDesktopEntry(text, "e", "p", LocaleKeysFor("C"))->entry.name, "Text Editor");
  EXPECT_TRUE(ParseDesktopEntry("[Desktop Entry]\nHidden=true\n", "e", "p", {})->hidden);
  EXPECT_FALSE(ParseDesktopEntry("[Other]\nName=x\n", "e", "p", {}));
}

TEST(DesktopEntryFileTest, LocaleKeysGoFromTheMostSpecific) {
  EXPECT_EQ(LocaleKeysFor("sr_RS.UTF-8@latin"), (std::vector<std::string>{"sr_RS@latin", "sr_RS", "sr@latin", "sr"}));
  EXPECT_EQ(LocaleKeysFor("de"), (std::vector<std::string>{"de"}));
  EXPECT_TRUE(LocaleKeysFor("POSIX").empty());
}

DesktopEntry Entry(const std::string& inId, const std::string& inExec, const std::string& inWmClass = "",
                   bool inNoDisplay = false) {
  DesktopEntry entry;
  entry.id = inId;
  entry.exec = inExec;
  entry.startupWMClass = inWmClass;
  entry.noDisplay = inNoDisplay;
  return entry;
}

struct MatchCase {
  const char* what;
  std::string className, instanceName, executable;
  std::optional<std::string> expected;
};

TEST(ApplicationMatcherTest, FindsTheEntryOfARunningProgram) {
  const std::vector<DesktopEntry> entries = {
      Entry("org.example.Terminal.desktop", "example-terminal --window", "Example-terminal"),
      Entry("org.mozilla.firefox.desktop", "/usr/lib/firefox/firefox %u"),
      Entry("gimp.desktop", "gimp-2.10 %U"),
      Entry("helper.desktop", "gimp-2.10 --helper", "", true),
      Entry("viewer.desktop", "\"/opt/Image Viewer/viewer\" %f"),
  };
  auto resolve = [](const std::string& program) {
    if (program.front() == '/') return program;
    return program == "gimp-2.10" ? std::string("/usr/bin/gimp-2.10") : std::string();
  };
  const MatchCase cases[] = {
      {"StartupWMClass first", "Example-terminal", "example-terminal", "/usr/bin/python3", "org.example.Terminal.desktop"},
      {"the id's last part is the class", "firefox", "Navigator", "/usr/lib/firefox/firefox-bin", "org.mozilla.firefox.desktop"},
      {"the executable, an entry meant to be shown first", "Gimp-2.10", "gimp-2.10", "/usr/bin/gimp-2.10", "gimp.desktop"},
      {"a quoted program path", "", "", "/opt/Image Viewer/viewer", "viewer.desktop"},
      {"nothing fits", "Other", "other", "/usr/bin/other", std::nullopt},
  };
  for (const MatchCase& c : cases) {
    auto found = MatchDesktopEntry(entries, c.className, c.instanceName, c.executable, resolve);
    EXPECT_EQ(found ? std::optional<std::string>(found->id) : std::nullopt, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qvdesktop
