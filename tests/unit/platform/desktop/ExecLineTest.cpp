// Exec lines by the Desktop Entry rules: quoting, field codes, several files, and lines that
// cannot be run.
#include <gmock/gmock.h>

#include "desktop/DesktopEntryFile.h"
#include "desktop/ExecLine.h"

namespace qvdesktop {
namespace {

using Commands = std::vector<std::vector<std::string>>;

DesktopEntry Entry(const std::string& inExec) {
  DesktopEntry entry;
  entry.id = "org.example.Editor.desktop";
  entry.path = "/usr/share/applications/org.example.Editor.desktop";
  entry.name = "Editor";
  entry.icon = "editor";
  entry.exec = inExec;
  return entry;
}

struct ExecCase {
  const char* exec;
  std::vector<std::string> items;
  Commands expected;
};

TEST(ExecLineTest, ExpandsFieldCodesIntoArgumentVectors) {
  const ExecCase cases[] = {
      {"editor", {}, {{"editor"}}},
      {"editor %f", {}, {{"editor"}}},  // no file: the code goes with its argument
      {"editor %f", {"/tmp/a b.txt"}, {{"editor", "/tmp/a b.txt"}}},
      {"editor %f", {"/tmp/a", "/tmp/b"}, {{"editor", "/tmp/a"}, {"editor", "/tmp/b"}}},  // one run per file
      {"editor %F", {"/tmp/a", "/tmp/b"}, {{"editor", "/tmp/a", "/tmp/b"}}},
      {"editor %u", {"/tmp/a b"}, {{"editor", "file:///tmp/a%20b"}}},
      {"editor %U", {"https://example.org/x", "/tmp/a"}, {{"editor", "https://example.org/x", "file:///tmp/a"}}},
      {"editor %F", {"file:///tmp/a%20b", "https://example.org/x"}, {{"editor", "/tmp/a b"}}},  // only local files
      {"editor --file=%f", {}, {{"editor", "--file="}}},
      {"editor --file=%f", {"/tmp/a"}, {{"editor", "--file=/tmp/a"}}},
      {"editor %i %c %k", {}, {{"editor", "--icon", "editor", "Editor", "/usr/share/applications/org.example.Editor.desktop"}}},
      {"editor 100%% %d %D %n %N %v %m", {}, {{"editor", "100%"}}},  // deprecated codes go
      {"\"/opt/My Editor/bin/editor\" --title \"say \\\"hi\\\"\"", {}, {{"/opt/My Editor/bin/editor", "--title", "say \"hi\""}}},
      {"editor \"\\$HOME \\`x\\` \\\\\"", {}, {{"editor", "$HOME `x` \\"}}},
      {"editor  \t --a", {}, {{"editor", "--a"}}},
      // A quoted argument keeps its field codes: a file name never becomes part of a shell line.
      {"sh -c \"editor %f\"", {"/tmp/x; rm -rf ~"}, {{"sh", "-c", "editor %f"}}},
  };
  for (const ExecCase& c : cases) {
    ExecCommands result = ExpandExecLine(Entry(c.exec), c.items);
    ASSERT_TRUE(result.ok) << c.exec << ": " << result.error;
    EXPECT_EQ(result.commands, c.expected) << c.exec;
  }
}

TEST(ExecLineTest, RefusesLinesThatCannotBeRun) {
  for (const char* exec : {"", "   ", "editor \"unclosed", "editor %x", "editor --files=%F", "editor %", "%f"}) {
    ExecCommands result = ExpandExecLine(Entry(exec), {});
    EXPECT_FALSE(result.ok) << exec;
    EXPECT_FALSE(result.error.empty()) << exec;
  }
}

TEST(ExecLineTest, StringEscapesComeBeforeTheQuotingRules) {
  // As written in a file: four backslashes in quotes are one backslash in the argument.
  std::string exec = UnescapeDesktopString(R"(editor "a\\\\b" c\sd)");
  ExecCommands result = ExpandExecLine(Entry(exec), {});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.commands, (Commands{{"editor", "a\\b", "c", "d"}}));
}

}  // namespace
}  // namespace qvdesktop
