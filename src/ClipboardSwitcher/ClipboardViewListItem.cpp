#include "ClipboardSwitcher/ClipboardViewListItem.h"

#include <QPainter>
#include <QPainterPath>

#include "CFMethods/XAssert.h"

namespace {

// Inside the box: the border ring is 3 wide beside the 3 the row leaves free.
constexpr int kContentInsetX = 9;
constexpr int kContentInsetTop = 6;
constexpr int kContentInsetBottom = 6;
constexpr int kButtonSize = 16;

}  // namespace

ClipboardViewListItem::ClipboardViewListItem(QWidget* inParent) : ViewListItem(inParent) {}

void ClipboardViewListItem::setTitle(const QString* inTitle) {
  if (!mHasTitle) {
    if (!inTitle) return;
    mTitle = *inTitle;
    mHasTitle = true;
    resize(width(), height() + kTitleHeight);
    LayOutContent();
    update();
    return;
  }
  XAssert( inTitle );
  if (inTitle) mTitle = *inTitle;
  update();
}

std::optional<QString> ClipboardViewListItem::typeAheadString() {
  if (!mHasTitle) return std::nullopt;
  return mTitle;
}

void ClipboardViewListItem::SetContent(QWidget* inTextField, QWidget* inImageView, QWidget* inButton) {
  mTextField = inTextField;
  mImageView = inImageView;
  mButton = inButton;
  LayOutContent();
}

QRect ClipboardViewListItem::ContentFrame() const {
  const int top = kContentInsetTop + static_cast<int>(titleExtraHeight());
  return QRect(kContentInsetX, top, std::max(0, width() - 2 * kContentInsetX - kButtonSize - 4),
               std::max(0, height() - top - kContentInsetBottom));
}

void ClipboardViewListItem::LayOutContent() {
  const QRect content = ContentFrame();
  if (mTextField) mTextField->setGeometry(content);
  if (mImageView) mImageView->setGeometry(content);
  if (mButton)
    mButton->setGeometry(width() - kContentInsetX - kButtonSize, content.y(), kButtonSize, kButtonSize);
}

void ClipboardViewListItem::resizeEvent(QResizeEvent* inEvent) {
  ViewListItem::resizeEvent(inEvent);
  LayOutContent();
}

void ClipboardViewListItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The top 3 points stay free, as do 3 on either side.
  const QRectF frame = QRectF(rect()).adjusted(3, 3, -3, 0);
  const bool isSelected = selected();
  const QColor outerColour = QColor::fromRgbF(isSelected ? 0.9f : 0.0f, isSelected ? 0.9f : 0.0f,
                                              isSelected ? 0.9f : 0.0f, 0.7f);
  const float innerWhite = isSelected ? 0.2f : 0.1f;
  const QColor innerColour = QColor::fromRgbF(innerWhite, innerWhite, innerWhite, 0.5f);
  const float titleWhite = isSelected ? 0.2f : 0.9f;
  const QColor titleColour = QColor::fromRgbF(titleWhite, titleWhite, titleWhite, 0.7f);

  QPainterPath outer;
  outer.addRoundedRect(frame, 6, 6);
  QRectF innerRect = frame.adjusted(3, 3, -3, -3);
  QPainterPath inner;
  if (!mHasTitle) {
    inner.addRoundedRect(innerRect, 4, 4);
  } else {
    // Square corners under the strip, round ones at the bottom.
    innerRect.setTop(innerRect.top() + kTitleHeight);
    const double r = 4;
    inner.moveTo(innerRect.center().x(), innerRect.bottom());
    inner.arcTo(QRectF(innerRect.right() - 2 * r, innerRect.bottom() - 2 * r, 2 * r, 2 * r), 270, 90);
    inner.lineTo(innerRect.topRight());
    inner.lineTo(innerRect.topLeft());
    inner.arcTo(QRectF(innerRect.left(), innerRect.bottom() - 2 * r, 2 * r, 2 * r), 180, 90);
    inner.closeSubpath();
  }
  painter.fillPath(inner, innerColour);
  QPainterPath ring = outer.subtracted(inner);
  painter.fillPath(ring, outerColour);

  if (mHasTitle) {
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QPointF baseline(12.5, 3 + 3 + kTitleHeight - 4.5 - metrics.descent() + 0.5);
    const QString text = metrics.elidedText(mTitle, Qt::ElideRight, width() - 25);
    // A soft black shadow around the letters.
    painter.setPen(QColor(0, 0, 0, 110));
    for (const QPointF offset : {QPointF(-0.5, 0), QPointF(0.5, 0), QPointF(0, -0.5), QPointF(0, 0.5)})
      painter.drawText(baseline + offset, text);
    painter.setPen(titleColour);
    painter.drawText(baseline, text);
  }
}
