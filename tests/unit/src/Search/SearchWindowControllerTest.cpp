// The search action and its panel: the query URL the text becomes, how long the panel stays
// open (idle time on the monotonic clock), and that the action waits for it and closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "Actions/ASearch.h"
#include "Search/SearchWindowController.h"
#include "Views/HUDPanelBase.h"
#include "support/EngineTestSupport.h"

namespace {

class SearchWindowControllerTest : public EngineTest {
 protected:
  static int VisiblePanels() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (dynamic_cast<HUDPanelBase*>(widget) && widget->isVisible()) ++count;
    return count;
  }
};

TEST_F(SearchWindowControllerTest, TheTextArrivesWholeAsOneQueryValueOverHttps) {
  const struct {
    const char* text;
    const char* url;
  } cases[] = {
      {"C++", "https://www.google.com/search?q=C%2B%2B"},
      {"a&b=c#d", "https://www.google.com/search?q=a%26b%3Dc%23d"},
      {"two words", "https://www.google.com/search?q=two%20words"},
      {"Grüße", "https://www.google.com/search?q=Gr%C3%BC%C3%9Fe"},
      {"", "https://www.google.com/search?q="},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SearchWindowController::SearchURL(QString::fromUtf8(c.text)).toString(QUrl::FullyEncoded).toStdString(), c.url)
        << c.text;
}

TEST_F(SearchWindowControllerTest, ThePanelClosesAfterAMinuteWithoutTypingAndTypingRestartsTheMinute) {
  std::unique_ptr<SearchWindowController> panel = SearchWindowController::Create();
  EXPECT_TRUE(panel->panel()->isVisible());
  AdvanceTo(59.0);
  EXPECT_FALSE(panel->IsComplete());
  panel->Field().setText("wea");
  EXPECT_FALSE(panel->IsComplete());
  AdvanceTo(59.0 + 59.5);
  EXPECT_FALSE(panel->IsComplete());
  AdvanceTo(59.0 + 60.5);
  EXPECT_TRUE(panel->IsComplete());
  AdvanceTo(59.0 + 61.0);  // any fade is over
  EXPECT_FALSE(panel->panel()->isVisible());
  EXPECT_TRUE(panel->IsComplete());
}

TEST_F(SearchWindowControllerTest, TheActionWaitsWhileItsPanelIsOpenAndClosesItWhenItGoes) {
  auto search = std::make_unique<ASearch>();
  EXPECT_EQ(search->DoAction(), 20.0f);
  ASSERT_TRUE(search->HasOpenPanel());
  EXPECT_EQ(VisiblePanels(), 1);
  EXPECT_FALSE(search->IsActionCompleted());
  search.reset();
  EXPECT_EQ(VisiblePanels(), 0);

  // Cancelled from the panel: complete at the next poll, never stopping the macro.
  ASearch again;
  again.DoAction();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* panel = dynamic_cast<HUDPanelBase*>(widget); panel && panel->isVisible()) panel->CloseWindowNow();
  EXPECT_TRUE(again.IsActionCompleted());
  EXPECT_FALSE(again.ShouldStopMacro());
  EXPECT_EQ(again.TimeoutSeconds(), 999.0);
}

}  // namespace
