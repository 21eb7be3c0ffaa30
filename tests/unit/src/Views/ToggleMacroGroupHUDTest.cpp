// The group-toggle HUD: its colour by state and preference, the group's name, and its second on
// screen before it closes and frees itself.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Defines/ZXPreferenceKeys.h"
#include "Views/HUDPanelBase.h"
#include "Views/ToggleMacroGroupHUD.h"
#include "XCAF/ZXPreferences.h"
#include "support/EngineTestSupport.h"

namespace {

class ToggleMacroGroupHUDTest : public EngineTest {
 protected:
  void Pass(double inSeconds) {
    for (double passed = 0; passed < inSeconds; passed += 0.01) {
      mClock->Advance(0.01);
      QCoreApplication::processEvents();
    }
  }
};

TEST_F(ToggleMacroGroupHUDTest, TheStateSetsTheColourAndThePanelClosesAfterASecond) {
  ZXPreferences::SetString(kPref_MacroToggleDisabledColor, CFSTR("00F"));
  const struct {
    bool enabled;
    QColor color;
    const char* state;
  } cases[] = {
      {true, QColor(0, 255, 127), "Enabled"},
      {false, QColor(0, 0, 255), "Disabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ToggleMacroGroupHUD* hud = ToggleMacroGroupHUD::Show("Mail Macros", c.enabled);
    EXPECT_EQ(ToggleMacroGroupHUD::CountOpen(), 1);
    EXPECT_EQ(hud->GroupName().toStdString(), "Mail Macros");
    EXPECT_EQ(hud->StateText().toStdString(), c.state);
    EXPECT_EQ(hud->Color().rgb(), c.color.rgb());
    EXPECT_NEAR(hud->Color().alphaF(), 0.5, 0.001);
    EXPECT_TRUE(hud->panel()->isVisible());
    EXPECT_DOUBLE_EQ(hud->panel()->fadeOutPeriod(), 0.35);
    Pass(0.9);
    EXPECT_EQ(ToggleMacroGroupHUD::CountOpen(), 1);
    // Without a compositing manager it closes at once, with one it fades over 0.35 seconds.
    Pass(0.5);
    EXPECT_EQ(ToggleMacroGroupHUD::CountOpen(), 0);
  }
}

}  // namespace
