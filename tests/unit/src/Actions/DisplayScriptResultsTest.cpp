// Showing results: the window with its fixed-pitch text, and the briefly panel that stands in
// for a notification server and fades out on its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>

#include "Actions/DisplayScriptResults.h"
#include "Actions/TextResultsWindowController.h"
#include "support/SimulatedKeyboardTestSupport.h"

namespace {

class DisplayScriptResultsTest : public SimulatedKeyboardTest {
 protected:
  void TearDown() override {
    ScriptResults::CloseAllForTesting();
    SimulatedKeyboardTest::TearDown();
  }
  template <class T>
  static T* Open() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* found = dynamic_cast<T*>(widget)) return found;
    return nullptr;
  }
};

TEST_F(DisplayScriptResultsTest, TheWindowShowsTitleDescriptionAndTextInTheFixedPitchFont) {
  DisplayScriptResults(kDisplayResultsWindow, CFSTR("zxExecuteBaseScriptTextScriptResultsDescription"), CFSTR("desc"),
                       CFSTR("line 1\nline 2\n"));
  auto* window = Open<TextResultsWindowController>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "Quorvane - The results of the script text:");
  EXPECT_EQ(window->Description().toStdString(), "desc");
  EXPECT_EQ(window->Text().toStdString(), "line 1\nline 2\n");
  EXPECT_EQ(window->FontFamily(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  DisplayScriptResults(kDisplayResultsNone, CFSTR("t"), nullptr, CFSTR("x"));
  DisplayScriptResults(3, CFSTR("t"), nullptr, CFSTR("x"));
  EXPECT_EQ(ScriptResults::CountOpenResultsWindows(), 1);
  EXPECT_EQ(ScriptResults::CountOpenBrieflyPanels(), 0);
}

TEST_F(DisplayScriptResultsTest, TheBrieflyPanelDropsTrailingLineBreaksAndFadesOutAfterFiveSeconds) {
  DisplayScriptResults(kDisplayResultsBriefly, CFSTR("Results"), nullptr, CFSTR("42\r\n\n"));
  auto* panel = Open<TextResultsBrieflyWindowController>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Text().toStdString(), "42");
  Settle(4.9);
  EXPECT_EQ(ScriptResults::CountOpenBrieflyPanels(), 1);
  EXPECT_DOUBLE_EQ(panel->windowOpacity(), 1.0);
  Settle(0.4);
  ASSERT_EQ(ScriptResults::CountOpenBrieflyPanels(), 1);
  EXPECT_LT(panel->windowOpacity(), 1.0);
  for (int i = 0; i < 40 && ScriptResults::CountOpenBrieflyPanels() > 0; ++i) {
    Settle(0.03);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(ScriptResults::CountOpenBrieflyPanels(), 0);
}

}  // namespace
