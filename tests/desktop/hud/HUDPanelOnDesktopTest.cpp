// A HUD panel on the test desktop: opaque with cut corners where no compositing manager runs,
// translucent with a fade where xcompmgr runs; checked on screenshots of the whole screen as
// the server shows it. The panels must be real X windows: the suite runs Qt on xcb, not on the
// offscreen platform of the other tests (whose windows no other client can see).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QWindow>
#include <memory>

#include "Views/HUDContent.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "Views/HUDPanelController.h"
#include "support/DesktopTestSupport.h"
#include "support/ScreenShots.h"

namespace qvdesktop::test {
namespace {

const QColor kDesktopColour(0x3a, 0x6e, 0xa5);
const QColor kHUDColour = QColor::fromRgbF(0.8, 0.3, 0.1, 0.6);
const QRect kPanelFrame(200, 150, 360, 200);

class DesktopPanelController : public HUDPanelController {
 public:
  DesktopPanelController() {
    mPanel.setWindowTitle("Quorvane HUD");
    mPanel.setGeometry(kPanelFrame);
    mContent.setGeometry(0, 0, kPanelFrame.width(), kPanelFrame.height());
    mContent.setController(this);
    mContent.setFooter("footer");
  }
  HUDPanelBase* panel() override { return &mPanel; }
  HUDDrawing& drawing() override { return mDrawing; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override { ++mClosed; }

  HUDDrawing mDrawing{kHUDColour};
  HUDPanel mPanel{this};
  HUDContent mContent{&mPanel};
  int mClosed = 0;
};

class HUDPanelOnDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::unique_ptr<x11::X11Desktop> desktop = x11::X11Desktop::Connect("", error);
    ASSERT_TRUE(desktop) << error;
    mPrevious = SetCurrentDesktop(std::move(desktop));
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run with QT_QPA_PLATFORM=xcb";
    SetDesktopBackground(kDesktopColour);
  }
  void TearDown() override {
    if (mCompositor.state() != QProcess::NotRunning) {
      mCompositor.terminate();
      mCompositor.waitForFinished(5000);
    }
    mController.reset();
    SetCurrentDesktop(std::move(mPrevious));
  }
  bool Compositing() { return CurrentDesktop()->GetScreenList().HasCompositingManager(); }
  void StartCompositor() {
    mCompositor.start("xcompmgr", {});
    ASSERT_TRUE(mCompositor.waitForStarted(5000));
    ASSERT_TRUE(WaitUntil([&] { return Compositing(); }));
  }
  void StopCompositor() {
    mCompositor.terminate();
    ASSERT_TRUE(mCompositor.waitForFinished(5000));
    ASSERT_TRUE(WaitUntil([&] { return !Compositing(); }));
  }

  // Fills the root with inColour through a root pixmap named in _XROOTPMAP_ID, as desktop
  // setters do: a compositing manager paints that pixmap behind the windows (without it,
  // xcompmgr paints grey). The pixmap lives as long as the fixture's connection.
  void SetDesktopBackground(const QColor& inColour) {
    xcb_connection_t* c = mBackground.Raw();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, mBackground.Root(), screen->width_in_pixels,
                      screen->height_in_pixels);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t foreground = inColour.rgb() & 0xffffff;  // depth 24 TrueColor: 0xRRGGBB
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &foreground);
    const xcb_rectangle_t all{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    xcb_free_gc(c, gc);
    xcb_change_window_attributes(c, mBackground.Root(), XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mBackground.Root(), mBackground.Atom("_XROOTPMAP_ID"),
                        XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_clear_area(c, 0, mBackground.Root(), 0, 0, 0, 0);
    mBackground.Sync();
  }

  // Shows the panel, waits (bounded) until its background shows on the screen, and takes a
  // screenshot kept as inName.png.
  QImage ShowAndShoot(const char* inName) {
    HUDPanel& panel = mController->mPanel;
    panel.MakeKeyAndOrderFront();
    EXPECT_TRUE(WaitUntil([&] { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));
    EXPECT_TRUE(WaitUntil([&] { return Capture().pixelColor(Background()) != kDesktopColour; }, 3000))
        << "the panel never showed on the screen";
    RunFor(100);  // a compositing manager may still be painting the rest of it
    return Shoot(inName);
  }
  // The whole screen as the server shows it, read by another client, kept as inName.png.
  static QImage Shoot(const char* inName) {
    OtherClient other;
    return qvdesktop::test::Shoot(other, inName);
  }
  static QImage Capture() {
    OtherClient other;
    return CaptureScreen(other);
  }
  static void ExpectPixel(const QImage& inShot, QPoint inAt, const QColor& inExpected, const char* inWhat) {
    const QColor pixel = inShot.pixelColor(inAt);
    EXPECT_NEAR(pixel.red(), inExpected.red(), 4) << inWhat << " " << pixel.name().toStdString();
    EXPECT_NEAR(pixel.green(), inExpected.green(), 4) << inWhat << " " << pixel.name().toStdString();
    EXPECT_NEAR(pixel.blue(), inExpected.blue(), 4) << inWhat << " " << pixel.name().toStdString();
  }
  // Opaque: the desktop in the cut corners, the HUD's colour at full alpha inside.
  static void ExpectOpaqueLook(const QImage& inShot) {
    for (QPoint corner : Corners()) ExpectPixel(inShot, corner, kDesktopColour, "corner");
    QColor opaque = kHUDColour;
    opaque.setAlphaF(1.0);
    ExpectPixel(inShot, Background(), opaque, "background");
  }
  // Translucent: the desktop in the corners, the HUD's colour over it at the HUD's alpha inside.
  static void ExpectTranslucentLook(const QImage& inShot) {
    for (QPoint corner : Corners()) ExpectPixel(inShot, corner, kDesktopColour, "corner");
    const double a = kHUDColour.alphaF();
    const QColor blended = QColor::fromRgbF(kHUDColour.redF() * a + kDesktopColour.redF() * (1 - a),
                                            kHUDColour.greenF() * a + kDesktopColour.greenF() * (1 - a),
                                            kHUDColour.blueF() * a + kDesktopColour.blueF() * (1 - a));
    ExpectPixel(inShot, Background(), blended, "background");
  }
  // Points just inside each corner of the panel's frame, outside its rounded background.
  static std::vector<QPoint> Corners() {
    const QRect f = kPanelFrame;
    return {f.topLeft() + QPoint(2, 2), f.topRight() + QPoint(-2, 2), f.bottomLeft() + QPoint(2, -2),
            f.bottomRight() + QPoint(-2, -2)};
  }
  // A point of the panel's background, away from its title and footer.
  static QPoint Background() { return kPanelFrame.topLeft() + QPoint(40, 100); }

  OtherClient mBackground;  // holds the root pixmap
  std::unique_ptr<Desktop> mPrevious;
  std::unique_ptr<DesktopPanelController> mController = std::make_unique<DesktopPanelController>();
  QProcess mCompositor;
};

TEST_F(HUDPanelOnDesktopTest, WithoutACompositingManagerThePanelIsOpaqueWithCutCorners) {
  ASSERT_FALSE(Compositing());
  const QImage shot = ShowAndShoot("hud-panel-without-compositor");
  EXPECT_FALSE(mController->mPanel.IsTranslucent());
  ExpectOpaqueLook(shot);

  // It closes at once.
  mController->mPanel.CloseWindow();
  EXPECT_FALSE(mController->mPanel.isVisible());
  EXPECT_EQ(mController->mClosed, 1);
}

TEST_F(HUDPanelOnDesktopTest, WithACompositingManagerThePanelIsTranslucentAndFades) {
  StartCompositor();
  const QImage shot = ShowAndShoot("hud-panel-with-compositor");
  EXPECT_TRUE(mController->mPanel.IsTranslucent());
  ExpectTranslucentLook(shot);

  mController->mPanel.CloseWindow();
  EXPECT_TRUE(mController->mPanel.IsFading());
  mController->mPanel.CloseWindow();  // nothing more while it fades
  EXPECT_TRUE(WaitUntil([&] { return !mController->mPanel.isVisible(); }, 2000));
  EXPECT_EQ(mController->mPanel.FadeAlpha(), 0.0);
  EXPECT_EQ(mController->mClosed, 1);
  RunFor(300);
  const QImage after = Shoot("hud-panel-after-fade");
  ExpectPixel(after, Background(), kDesktopColour, "where the panel was");
}

// The panel is made once and shown many times: each showing takes the look the screen allows
// then, with a window of the visual that look needs (an ARGB window left over from a compositing
// manager that has gone would show black where the corners are cut).
TEST_F(HUDPanelOnDesktopTest, EachShowingTakesTheLookTheScreenAllowsThen) {
  HUDPanel& panel = mController->mPanel;
  ExpectOpaqueLook(ShowAndShoot("hud-panel-shown-before-compositor"));
  panel.CloseWindow();

  StartCompositor();
  ExpectTranslucentLook(ShowAndShoot("hud-panel-shown-while-compositing"));
  EXPECT_TRUE(panel.IsTranslucent());
  panel.CloseWindowNow();

  StopCompositor();
  ExpectOpaqueLook(ShowAndShoot("hud-panel-shown-after-compositor"));
  EXPECT_FALSE(panel.IsTranslucent());
  panel.CloseWindow();
  EXPECT_EQ(mController->mClosed, 3);
}

}  // namespace
}  // namespace qvdesktop::test
