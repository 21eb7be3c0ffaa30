#include "Views/HUDPanelBase.h"

#include <QEvent>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <algorithm>

#include "CFMethods/XAssert.h"
#include "CoreFoundation/CallBarrier.h"
#include "Views/HUDPanelController.h"
#include "desktop/Desktop.h"

namespace {

bool CompositingManagerRuns() {
  qvdesktop::Desktop* desktop = qvdesktop::CurrentDesktop();
  return desktop && desktop->GetScreenList().HasCompositingManager();
}

}  // namespace

HUDPanelBase::HUDPanelBase(HUDPanelController* inController, Qt::WindowFlags inFlags, QWidget* inParent)
    : QWidget(inParent, inFlags), mController(inController) {
  // Only a panel whose controller forces the focus takes it, when it is shown.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  // The panel draws in its own colours, the same whether it has the focus or not; a palette
  // without an inactive look spares it a second painting when the keyboard grab focuses it.
  QPalette colours = palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    // Both groups are set, so that neither follows a later change of the application's palette.
    const QBrush brush = colours.brush(QPalette::Active, r);
    colours.setBrush(QPalette::Active, r, brush);
    colours.setBrush(QPalette::Inactive, r, brush);
  }
  setPalette(colours);
}

HUDPanelBase::~HUDPanelBase() = default;

bool HUDPanelBase::ForceKey() const { return mController && mController->ForceKey(); }

bool HUDPanelBase::TransparentWindow() const { return mController && mController->TransparentWindow(); }

void HUDPanelBase::MakeKeyAndOrderFront() {
  if (mFadeOutTimer) mFadeOutTimer->Cancel();
  mClosing = false;
  mStartClosingAt = 0;
  mFadeAlpha = 1;
  mTranslucent = TransparentWindow() && CompositingManagerRuns();
  // The visual is chosen with the native window: an ARGB one only for the translucent look (an
  // opaque panel in an ARGB window would show whatever its transparent pixels hold). A hidden
  // panel whose look changed gets a new native window at show().
  if (testAttribute(Qt::WA_TranslucentBackground) != mTranslucent && !isVisible()) {
    if (internalWinId()) destroy(true, true);
    setAttribute(Qt::WA_TranslucentBackground, mTranslucent);
  }
  setWindowOpacity(1.0);
  UpdateShape();
  show();
  raise();
  if (ForceKey()) activateWindow();
}

void HUDPanelBase::UpdateShape() {
  if (mTranslucent) {
    clearMask();
    return;
  }
  // Without a compositing manager nothing under the panel would show through its corners.
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void HUDPanelBase::resizeEvent(QResizeEvent* inEvent) {
  QWidget::resizeEvent(inEvent);
  UpdateShape();
}

void HUDPanelBase::changeEvent(QEvent* inEvent) {
  QWidget::changeEvent(inEvent);
  if (inEvent->type() == QEvent::ActivationChange && !isActiveWindow() && mCloseOnResignKey && !mClosing &&
      isVisible())
    CloseWindowNow();
}

void HUDPanelBase::CloseWindowNow() {
  mClosing = true;
  if (mFadeOutTimer) mFadeOutTimer->Cancel();
  if (isVisible()) ClosePanel();
}

void HUDPanelBase::StartClosingWindow() {
  mClosing = true;
  if (mStartClosingAt == 0) mStartClosingAt = qvcf::RunLoopMonotonicNow();
}

bool HUDPanelBase::SetCloseFade() {
  XAssert(mStartClosingAt != 0);
  const double elapsed = qvcf::RunLoopMonotonicNow() - mStartClosingAt;
  mFadeAlpha = std::max(0.0, 1.0 - elapsed / mFadeOutPeriod);
  if (mTranslucent) setWindowOpacity(float(mFadeAlpha));
  return mFadeAlpha == 0;
}

void HUDPanelBase::CloseWindow() {
  if (IsFading()) return;
  // Not shown, or already closed at once or by an earlier fade: nothing to fade.
  if (!mTranslucent || !isVisible()) {
    CloseWindowNow();
    return;
  }
  mClosing = true;
  if (mStartClosingAt == 0) mStartClosingAt = qvcf::RunLoopMonotonicNow();
  if (!mFadeOutTimer) mFadeOutTimer = std::make_unique<qvcf::RunLoopTimer>([this] { FadeOut(); });
  mFadeOutTimer->Schedule(kFadeOutTick, kFadeOutTick);
}

void HUDPanelBase::FadeOut() {
  qvcf::SafeCall("HUDPanelBase::FadeOut", [this] {
    if (!SetCloseFade()) return;
    mFadeOutTimer->Cancel();
    ClosePanel();
  });
}

void HUDPanelBase::ClosePanel() {
  hide();
  if (mController) mController->windowWillClose();
}

HUDPanel::HUDPanel(HUDPanelController* inController)
    : HUDPanelBase(inController, Qt::ToolTip | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                     Qt::WindowStaysOnTopHint) {}
