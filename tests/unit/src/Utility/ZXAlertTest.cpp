// The engine alert: exactly one result per alert, however it ends, the texts as the window shows
// them, and the window's height following the explanation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "Utility/ZXAlert.h"
#include "Utility/ZXAlertController.h"

namespace {

class RecordingReceiver : public ZXAlertResultReceiver {
 public:
  void AlertResult(SInt32 inResult) override { mResults.push_back(inResult); }
  std::vector<SInt32> mResults;
};

class ZXAlertTest : public ::testing::Test {
 protected:
  void SetUp() override { QLoggingCategory::setFilterRules("default.warning=false"); }
  void TearDown() override {
    FlushDeletes();
    QLoggingCategory::setFilterRules("");
  }
  static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  ZXAlert* Open(CFStringRef inButton2 = CFSTR("Stop"), CFStringRef inExplanation = CFSTR("Something happened.")) {
    return new ZXAlert(&mReceiver, CFSTR("  Title\n"), inExplanation, CFSTR(" Continue "), inButton2);
  }
  RecordingReceiver mReceiver;
};

TEST_F(ZXAlertTest, EachWayOfEndingReportsItsResultOnceAndFreesTheWindow) {
  struct Case {
    const char* name;
    void (*end)(ZXAlertController&);
    SInt32 result;
  };
  const Case cases[] = {
      {"first button", [](ZXAlertController& c) { c.button1()->click(); }, 1},
      {"second button", [](ZXAlertController& c) { c.button2()->click(); }, 2},
      {"window closed", [](ZXAlertController& c) { c.window()->close(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mReceiver.mResults.clear();
    ZXAlert* alert = Open();
    ZXAlertController* controller = alert->Controller();
    QPointer<QWidget> window = controller->window();
    ASSERT_TRUE(window->isVisible());
    c.end(*controller);  // the alert deletes itself here
    EXPECT_EQ(mReceiver.mResults, std::vector<SInt32>{c.result});
    EXPECT_FALSE(window->isVisible());
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(mReceiver.mResults.size(), 1u);
  }
}

TEST_F(ZXAlertTest, DeletingTheAlertFirstClosesTheWindowWithoutAResult) {
  ZXAlert* alert = Open();
  QPointer<QWidget> window = alert->Controller()->window();
  delete alert;
  EXPECT_FALSE(window->isVisible());
  FlushDeletes();
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(mReceiver.mResults.empty());
}

TEST_F(ZXAlertTest, TextsAreTrimmedAndOnlyAnEmptySecondTextHidesItsButton) {
  struct Case {
    CFStringRef button2;
    bool visible;
    const char* shown;
  };
  const Case cases[] = {{CFSTR("Stop"), true, "Stop"}, {CFSTR(""), false, ""}, {CFSTR("   "), true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ZXAlert* alert = Open(c.button2);
    ZXAlertController* controller = alert->Controller();
    EXPECT_EQ(controller->titleView()->text(), QStringLiteral("Title"));
    EXPECT_EQ(controller->button1()->text(), QStringLiteral("Continue"));
    EXPECT_EQ(controller->button2()->isVisible(), c.visible);
    if (c.visible) {
      EXPECT_EQ(controller->button2()->text(), QString::fromUtf8(c.shown));
    }
    delete alert;
  }
}

TEST_F(ZXAlertTest, NullTextsLeaveTheFormAsItIs) {
  ZXAlert* alert = new ZXAlert(&mReceiver, NULL, NULL, NULL, NULL);
  ZXAlertController* controller = alert->Controller();
  EXPECT_TRUE(controller->titleView()->text().isEmpty());
  EXPECT_TRUE(controller->button2()->isVisible());
  delete alert;
}

TEST_F(ZXAlertTest, TheWindowGrowsAndShrinksByWhatTheExplanationNeeds) {
  ZXAlert* alert = Open();
  ZXAlertController* controller = alert->Controller();
  QWidget* window = controller->window();
  QLabel* explanation = controller->explanationView();
  const int chrome = window->height() - explanation->height();
  const int shortHeight = window->height();

  QString longText;
  for (int i = 0; i < 40; ++i) longText += QStringLiteral("A long explanation that wraps onto many lines. ");
  CFStringRef longString = CFStringCreateWithCharacters(
      kCFAllocatorDefault, reinterpret_cast<const UniChar*>(longText.utf16()), longText.size());
  controller->setExplanationText(longString);
  CFRelease(longString);
  EXPECT_EQ(explanation->height(), explanation->heightForWidth(explanation->width()));
  EXPECT_EQ(window->height() - explanation->height(), chrome);
  EXPECT_GT(window->height(), shortHeight + 100);

  controller->setExplanationText(CFSTR("Short."));
  EXPECT_EQ(window->height(), shortHeight);
  EXPECT_EQ(window->height() - explanation->height(), chrome);
  delete alert;
}

}  // namespace
