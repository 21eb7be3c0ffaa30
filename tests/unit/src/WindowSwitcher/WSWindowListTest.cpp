// The window list of one application: which windows it keeps and in what order, the title
// sort, and applying the marks of one window.
#include <gtest/gtest.h>

#include "WindowSwitcher/WSWindowList.h"
#include "XCAF/XAXApplicationElement.h"
#include "WindowSwitcherTestSupport.h"

namespace {

using qvdesktop::WindowType;

class WSWindowListTest : public WindowSwitcherTest {
 protected:
  std::vector<std::string> Names(const WSWindowList& inList) {
    std::vector<std::string> names;
    for (CFIndex i = 0; i < inList.GetCount(); ++i) names.push_back(inList.GetName(i).toStdString());
    return names;
  }
};

TEST_F(WSWindowListTest, KeepsTitledStandardWindowsAndDialogsFrontMostFirst) {
  XRunningApplicationsList::Start();
  const ProcessSerialNumber editor = StartApplication("Editor", {"Report", "Notes"});
  StartApplication("Other", {"Elsewhere"});
  OpenWindow(editor, "Find", WindowType::Dialog);
  OpenWindow(editor, "Tools", WindowType::Utility);
  OpenWindow(editor, "", WindowType::Normal);
  OpenWindow(editor, "Busy", WindowType::Splash);
  Stack({"Notes", "Tools", "Find", "Report"});

  const WSWindowList list{XAXApplicationElement(editor)};
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Notes", "Find", "Report"}));
  // Every dropped type says so; the untitled window goes silently.
  EXPECT_EQ(LogLinesWith("Ignoring window with Subrole").size(), 2u);
  EXPECT_EQ(LogLinesWith("Ignoring window with Subrole AXFloatingWindow").size(), 1u);
  // A window that is minimised starts with its mark set, so that committing it unchanged
  // changes nothing.
  mSim->GetWindowActions().Iconify(WindowNamed("Report"));
  Settle();
  const WSWindowList again{XAXApplicationElement(editor)};
  ASSERT_EQ(again.GetCount(), 3);
  EXPECT_EQ(again.GetName(2).toStdString(), "Report");
  EXPECT_TRUE(again.GetMinimizeMark(2));
  EXPECT_FALSE(again.GetMinimizeMark(0));

  const WSWindowList none{XAXApplicationElement(StartApplication("Empty", {}))};
  EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(WSWindowListTest, SortsByTitleIgnoringCaseAndReadingNumbers) {
  XRunningApplicationsList::Start();
  const ProcessSerialNumber editor = StartApplication("Editor", {"Doc 10", "doc 2", "Doc 1"});
  WSWindowList list{XAXApplicationElement(editor)};
  list.SortByTitle();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Doc 1", "doc 2", "Doc 10"}));
}

TEST_F(WSWindowListTest, CommittingAnEntryRestoresOrMinimisesThenCloses) {
  XRunningApplicationsList::Start();
  const ProcessSerialNumber editor = StartApplication("Editor", {"keep", "shrink", "grow", "both"});
  mSim->GetWindowActions().Iconify(WindowNamed("grow"));
  Settle();
  RememberTitles();
  WSWindowList list{XAXApplicationElement(editor)};
  auto indexOf = [&](const char* inTitle) {
    for (CFIndex i = 0; i < list.GetCount(); ++i)
      if (list.GetName(i) == QLatin1String(inTitle)) return i;
    return CFIndex(-1);
  };
  list.SetMinimizeMark(indexOf("shrink"), true);
  list.SetMinimizeMark(indexOf("grow"), false);
  list.SetMinimizeMark(indexOf("both"), true);
  list.SetCloseMark(indexOf("both"), true);
  mSim->Log().Clear();
  for (CFIndex i = 0; i < list.GetCount(); ++i) list.CommitEntry(i);
  Settle();
  std::vector<std::string> iconified = Requested(Kind::Iconify);
  std::sort(iconified.begin(), iconified.end());
  EXPECT_EQ(iconified, (std::vector<std::string>{"both", "shrink"}));
  EXPECT_EQ(Requested(Kind::Restore), std::vector<std::string>{"grow"});
  EXPECT_EQ(Requested(Kind::Close), std::vector<std::string>{"both"});
  // Minimised first, then closed.
  const auto& entries = mSim->Log().Entries();
  const auto closeAt = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.kind == Kind::Close; });
  const auto bothIconified = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
    return e.kind == Kind::Iconify && e.window == closeAt->window;
  });
  EXPECT_LT(bothIconified, closeAt);

  // Committed again once the windows have taken the changes: nothing is asked, and the window
  // that closed is skipped with a line in the log.
  mSim->Log().Clear();
  for (CFIndex i = 0; i < list.GetCount(); ++i) list.CommitEntry(i);
  Settle();
  EXPECT_EQ(Requested(Kind::Iconify), std::vector<std::string>{});
  EXPECT_EQ(Requested(Kind::Close), std::vector<std::string>{});
  EXPECT_EQ(LogLinesWith("Window both has gone").size(), 1u);
}

}  // namespace
