#include "Views/CoverFlowScrollbar.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kKnobInset = 2;

}  // namespace

CoverFlowScrollbar::CoverFlowScrollbar(const QSizeF& inViewSize, double inTop, int inCount, int inSelection)
    : mCount(std::max(inCount, 0)), mSelection(std::clamp(inSelection, 0, std::max(0, inCount - 1))) {
  const int width = static_cast<int>(inViewSize.width());
  const int margin = width / 6;
  mTrack = QRectF(margin, std::floor(inTop) + 3, std::max(0, width - 2 * margin), kHeight);
}

double CoverFlowScrollbar::KnobWidth() const {
  if (mCount <= 1) return mTrack.width();
  return std::min(mTrack.width(), std::max(kMinimumKnobWidth, mTrack.width() / mCount));
}

QRectF CoverFlowScrollbar::Knob() const {
  const double width = KnobWidth();
  const double travel = mTrack.width() - width;
  const double left = mCount <= 1 ? mTrack.left() : mTrack.left() + travel * mSelection / (mCount - 1);
  return QRectF(left, mTrack.top(), width, mTrack.height());
}

int CoverFlowScrollbar::IndexForKnobLeft(double inKnobLeft) const {
  const double travel = mTrack.width() - KnobWidth();
  if (mCount <= 1 || travel <= 0) return 0;
  const double share = std::clamp((inKnobLeft - mTrack.left()) / travel, 0.0, 1.0);
  return static_cast<int>(std::lround(share * (mCount - 1)));
}

void CoverFlowScrollbar::Draw(QPainter& inPainter) const {
  if (mTrack.isEmpty()) return;
  inPainter.save();
  inPainter.setRenderHint(QPainter::Antialiasing);
  // A dark groove edged in a faint light line, as the HUD's capsules are darker than its ground.
  QPainterPath track;
  const QRectF groove = mTrack.adjusted(0.5, 0.5, -0.5, -0.5);
  track.addRoundedRect(groove, groove.height() / 2, groove.height() / 2);
  inPainter.setPen(QPen(QColor(255, 255, 255, 70), 1));
  inPainter.setBrush(QColor(0, 0, 0, 110));
  inPainter.drawPath(track);
  if (mCount > 0) {
    QPainterPath knob;
    const QRectF inset = Knob().adjusted(kKnobInset, kKnobInset, -kKnobInset, -kKnobInset);
    knob.addRoundedRect(inset, inset.height() / 2, inset.height() / 2);
    inPainter.setPen(Qt::NoPen);
    inPainter.setBrush(QColor(235, 235, 235, 230));
    inPainter.drawPath(knob);
  }
  inPainter.restore();
}
