// A HUD panel on the test desktop: opaque with cut corners where no compositing manager runs,
// translucent with a fade where xcompmgr runs; checked on screenshots of the whole screen.
// Disabled until the screenshot shows the panel: the root image read back holds only the
// desktop (and, under xcompmgr, its grey default background).
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "Views/HUDContent.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "Views/HUDPanelController.h"
#include "support/DesktopTestSupport.h"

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
    ASSERT_EQ(RunProgram("xsetroot", {"-solid", kDesktopColour.name()}), 0);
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

  // Shows the panel, lets it be drawn, and takes a screenshot kept as inName.png.
  QImage ShowAndShoot(const char* inName) {
    mController->mPanel.MakeKeyAndOrderFront();
    EXPECT_TRUE(WaitUntil([&] { return mController->mPanel.windowHandle() && mController->mPanel.windowHandle()->isExposed(); }));
    RunFor(500);
    return Shoot(inName);
  }
  // The whole screen as the server shows it, read by another client, kept as inName.png.
  static QImage Shoot(const char* inName) {
    OtherClient other;
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    auto cookie = xcb_get_image(other.Raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, other.Root(), 0, 0, uint16_t(size.width()),
                                uint16_t(size.height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(xcb_get_image_reply(other.Raw(), cookie, nullptr),
                                                                  &free);
    EXPECT_TRUE(reply && reply->depth == 24);
    if (!reply || reply->depth != 24) return {};
    // Depth 24 comes as 32-bit pixels, 0x00RRGGBB in the server's (little-endian) order.
    const QImage shot = QImage(xcb_get_image_data(reply.get()), size.width(), size.height(), QImage::Format_RGB32).copy();
    QDir().mkpath(QV_TEST_SCREENSHOTS_DIR);
    const QString path = QString(QV_TEST_SCREENSHOTS_DIR) + "/" + inName + ".png";
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    return shot;
  }
  static void ExpectPixel(const QImage& inShot, QPoint inAt, const QColor& inExpected, const char* inWhat) {
    const QColor pixel = inShot.pixelColor(inAt);
    EXPECT_NEAR(pixel.red(), inExpected.red(), 4) << inWhat << " " << pixel.name().toStdString();
    EXPECT_NEAR(pixel.green(), inExpected.green(), 4) << inWhat << " " << pixel.name().toStdString();
    EXPECT_NEAR(pixel.blue(), inExpected.blue(), 4) << inWhat << " " << pixel.name().toStdString();
  }
  // Points just inside each corner of the panel's frame, outside its rounded background.
  static std::vector<QPoint> Corners() {
    const QRect f = kPanelFrame;
    return {f.topLeft() + QPoint(2, 2), f.topRight() + QPoint(-2, 2), f.bottomLeft() + QPoint(2, -2),
            f.bottomRight() + QPoint(-2, -2)};
  }
  // A point of the panel's background, away from its title and footer.
  static QPoint Background() { return kPanelFrame.topLeft() + QPoint(40, 100); }

  std::unique_ptr<Desktop> mPrevious;
  std::unique_ptr<DesktopPanelController> mController = std::make_unique<DesktopPanelController>();
  QProcess mCompositor;
};

TEST_F(HUDPanelOnDesktopTest, DISABLED_WithoutACompositingManagerThePanelIsOpaqueWithCutCorners) {
  ASSERT_FALSE(Compositing());
  const QImage shot = ShowAndShoot("hud-panel-without-compositor");
  EXPECT_FALSE(mController->mPanel.IsTranslucent());
  for (QPoint corner : Corners()) ExpectPixel(shot, corner, kDesktopColour, "corner");
  QColor opaque = kHUDColour;
  opaque.setAlphaF(1.0);
  ExpectPixel(shot, Background(), opaque, "background");

  // It closes at once.
  mController->mPanel.CloseWindow();
  EXPECT_FALSE(mController->mPanel.isVisible());
  EXPECT_EQ(mController->mClosed, 1);
}

TEST_F(HUDPanelOnDesktopTest, DISABLED_WithACompositingManagerThePanelIsTranslucentAndFades) {
  mCompositor.start("xcompmgr", {});
  ASSERT_TRUE(mCompositor.waitForStarted(5000));
  ASSERT_TRUE(WaitUntil([&] { return Compositing(); }));
  const QImage shot = ShowAndShoot("hud-panel-with-compositor");
  EXPECT_TRUE(mController->mPanel.IsTranslucent());
  for (QPoint corner : Corners()) ExpectPixel(shot, corner, kDesktopColour, "corner");
  // The HUD's colour over the desktop's at the HUD's alpha.
  const double a = kHUDColour.alphaF();
  const QColor blended = QColor::fromRgbF(kHUDColour.redF() * a + kDesktopColour.redF() * (1 - a),
                                          kHUDColour.greenF() * a + kDesktopColour.greenF() * (1 - a),
                                          kHUDColour.blueF() * a + kDesktopColour.blueF() * (1 - a));
  ExpectPixel(shot, Background(), blended, "background");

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

}  // namespace
}  // namespace qvdesktop::test
