// The palettes, the chooser, the status item and the alerts as real X windows under openbox:
// a click on a palette leaves the client in front and runs its entry, typing 2 in the chooser
// runs the second macro, the status item sits in a real tray host and its menu runs a macro, an
// alert reports the button pressed. Qt runs on xcb here, and the input is XTest's.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <QApplication>
#include <memory>

#include "CFMethods/CFContainer.h"
#include "Macros/MMacro.h"
#include "Palette/BasePaletteController.h"
#include "Palette/DuplicateMacroPaletteController.h"
#include "Palette/PaletteWindow.h"
#include "StatusItem/StatusItemController.h"
#include "Triggers/MacroPaletteItem.h"
#include "Triggers/TBaseTrigger.h"
#include "Triggers/TTriggerFactory.h"
#include "Triggers/TTriggerManagerDomain.h"
#include "Utility/ZXAlert.h"
#include "Utility/ZXAlertController.h"
#include "desktop/x11/X11Desktop.h"
#include "support/DesktopTestSupport.h"
#include "support/ScreenShots.h"
#include "support/XLogTestSupport.h"

namespace qvdesktop::test {
namespace {

constexpr uint16_t kEvdev2 = 3;

// The whole screen as the server shows it, kept as inName.png with the test results.
void Shoot(const char* inName) {
  OtherClient other;
  Shoot(other, inName);
}

CFStringRef Text(const char* inText) { return CFStringCreateWithCString(NULL, inText, kCFStringEncodingUTF8); }

// A palette of fixed entries that count their runs, as a group's palette lists its macros.
class CountingEntry : public MacroPaletteItem {
 public:
  CountingEntry(MMacro* inMacro, int* inRuns) : mMacro(inMacro), mRuns(inRuns) {}
  MMacro* GetMacro() const override { return mMacro; }
  void Fire() override { ++*mRuns; }

 private:
  MMacro* mMacro;
  int* mRuns;
};

class CountingPalette : public BasePaletteController {
 public:
  static CountingPalette* Create(std::vector<MMacro*> inMacros, std::vector<int>* inRuns) {
    auto* palette = new CountingPalette(std::move(inMacros), inRuns);
    palette->Setup();
    palette->mPanel->setWindowTitle(QStringLiteral("Tools"));
    palette->mPanel->Part(qvpalette::kPartIcon).hidden = true;
    palette->ResyncMatrix();
    palette->ResizeWindowToContent();
    palette->mPanel->move(500, 200);
    palette->ShowHide();
    return palette;
  }

 protected:
  void UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) override {
    for (size_t i = 0; i < mMacros.size(); ++i) ioList.push_back(new CountingEntry(mMacros[i], &(*mRuns)[i]));
  }

 private:
  CountingPalette(std::vector<MMacro*> inMacros, std::vector<int>* inRuns)
      : mMacros(std::move(inMacros)), mRuns(inRuns) {}
  std::vector<MMacro*> mMacros;
  std::vector<int>* mRuns;
};

class RecordingReceiver : public ZXAlertResultReceiver {
 public:
  void AlertResult(SInt32 inResult) override { mResults.push_back(inResult); }
  std::vector<SInt32> mResults;
};

class PalettesOnDesktopTest : public XLogTest {
 protected:
  void SetUp() override {
    XLogTest::SetUp();
    std::string error;
    std::unique_ptr<x11::X11Desktop> desktop = x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    mPrevious = SetCurrentDesktop(std::move(desktop));
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run with QT_QPA_PLATFORM=xcb";
    TTriggerManagerDomain::CreateManagers();
  }
  void TearDown() override {
    if (DuplicateMacroPaletteController* open = DuplicateMacroPaletteController::OpenChooser()) open->CloseWindow();
    DestroyStatusItemController();
    RunFor(100);
    mMacros.clear();
    if (mTray.state() != QProcess::NotRunning) {
      mTray.terminate();
      mTray.waitForFinished(5000);
    }
    SetCurrentDesktop(std::move(mPrevious));
    XLogTest::TearDown();
  }
  MMacro* NewMacro(const char* inName) {
    mMacros.push_back(std::make_unique<MMacro>());
    mMacros.back()->SetName(CFCS(Text(inName)).Get());
    return mMacros.back().get();
  }
  // A click of the left button at a point of the screen, as the user makes it.
  void ClickAt(const QPoint& inGlobal) {
    InputPoster& input = CurrentDesktop()->GetInputPoster();
    input.WarpPointer({inGlobal.x(), inGlobal.y()});
    RunFor(100);
    input.PostButton(1, true);
    RunFor(50);
    input.PostButton(1, false);
    RunFor(200);
  }
  size_t LogLinesWith(const std::string& inPart) {
    size_t count = 0;
    for (const std::string& line : LogMessages()) count += line.find(inPart) != std::string::npos;
    return count;
  }

  std::unique_ptr<Desktop> mPrevious;
  std::vector<std::unique_ptr<MMacro>> mMacros;
  QProcess mTray;
};

TEST_F(PalettesOnDesktopTest, AClickOnAPaletteRunsItsEntryWithTheClientStillInFront) {
  TestClient client(ClientOptions({"Notes"}));
  const WindowId notes = client.Window("Notes");
  ASSERT_NE(notes, kNoWindow);
  ASSERT_TRUE(WaitUntil([&] {
    CurrentDesktop()->GetWindowActions().Activate(notes, 1.0, nullptr);
    RunFor(100);
    return CurrentDesktop()->GetWindowList().ActiveWindow() == notes;
  }));
  std::vector<int> runs(2, 0);
  CountingPalette* palette = CountingPalette::Create({NewMacro("Alpha"), NewMacro("Beta")}, &runs);
  PaletteWindow& window = *palette->panel();
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
  RunFor(300);
  Shoot("palette-group");

  const CGRect matrix = window.PartRectInWindow(qvpalette::kPartMatrix);
  const QPoint second(int(matrix.origin.x + 20),
                      int(window.height() - matrix.origin.y - matrix.size.height + 1.5 * window.CellSize().height));
  ClickAt(window.mapToGlobal(second));
  EXPECT_TRUE(WaitUntil([&] { return runs[1] == 1; }, 3000));
  EXPECT_EQ(runs[0], 0);
  RunFor(300);
  EXPECT_EQ(CurrentDesktop()->GetWindowList().ActiveWindow(), notes) << "the palette took the focus";
  palette->CloseWindow();
}

TEST_F(PalettesOnDesktopTest, TypingTwoInTheChooserRunsTheSecondMacro) {
  MMacro* first = NewMacro("First");
  MMacro* second = NewMacro("Second");
  DuplicateMacroPaletteController* chooser =
      DuplicateMacroPaletteController::CreateWithMacros({second, first}, CFSTR("\u2303+\u2325 K"));
  ASSERT_TRUE(WaitUntil([&] { return chooser->panel()->windowHandle()->isExposed(); }));
  RunFor(300);
  Shoot("palette-chooser");
  OtherClient other;
  other.PostEvdevKey(kEvdev2, true);
  other.PostEvdevKey(kEvdev2, false);
  EXPECT_TRUE(WaitUntil([&] { return LogLinesWith("Second \u2014") == 1; }, 3000));
  EXPECT_EQ(LogLinesWith("First \u2014"), 0u);
  EXPECT_EQ(DuplicateMacroPaletteController::OpenChooser(), nullptr);
}

TEST_F(PalettesOnDesktopTest, TheStatusItemSitsInTheTrayAndItsMenuRunsAMacro) {
  mTray.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                         "--transparent", "false", "--tint", "0x404040", "--SetDockType", "true"});
  ASSERT_TRUE(mTray.waitForStarted(5000)) << "trayer is not installed";
  ASSERT_TRUE(WaitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000));
  MMacro* macro = NewMacro("From the menu");
  TBaseTrigger* trigger = TTriggerFactory(kTrigger_StatusMenu).CreateTrigger();
  macro->AddTrigger(trigger);
  trigger->Register();

  CreateStatusItemController();
  StatusItemController& controller = *StatusItemController::Shared();
  EXPECT_TRUE(WaitUntil([&] { return !controller.TrayIcon()->geometry().isEmpty(); }, 5000))
      << "the tray host never embedded the icon";
  RunFor(300);
  Shoot("status-item");

  QMenu& menu = *controller.StatusMenu();
  menu.popup(QPoint(400, 60));
  ASSERT_TRUE(WaitUntil([&] { return menu.isVisible() && menu.windowHandle()->isExposed(); }));
  RunFor(300);
  Shoot("status-menu");
  QAction* entry = nullptr;
  for (QAction* action : menu.actions())
    if (action->text().contains(QStringLiteral("From the menu"))) entry = action;
  ASSERT_NE(entry, nullptr) << "the menu does not list the macro";
  ClickAt(menu.mapToGlobal(menu.actionGeometry(entry).center()));
  EXPECT_TRUE(WaitUntil([&] { return LogLinesWith("From the menu \u2014") == 1; }, 3000));
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(PalettesOnDesktopTest, AnAlertShowsAndReportsTheButtonPressed) {
  RecordingReceiver receiver;
  new ZXAlert(&receiver, CFSTR("Backup"), CFSTR("The backup is done. Go on with the macro?"), CFSTR("Continue"),
              CFSTR("Stop"));
  QWidget* window = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == QStringLiteral("Quorvane Alert")) window = top;
    return window && window->windowHandle()->isExposed();
  }));
  RunFor(300);
  Shoot("alert");
  QPushButton* stop = window->findChild<QPushButton*>(QStringLiteral("button2"));
  ASSERT_NE(stop, nullptr);
  ClickAt(stop->mapToGlobal(stop->rect().center()));
  EXPECT_TRUE(WaitUntil([&] { return !receiver.mResults.empty(); }, 3000));
  EXPECT_EQ(receiver.mResults, std::vector<SInt32>{2});
}

}  // namespace
}  // namespace qvdesktop::test
