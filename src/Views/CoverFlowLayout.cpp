#include "Views/CoverFlowLayout.h"

#include <algorithm>
#include <cmath>

CoverFlowLayout::CoverFlowLayout(const CoverFlowOptions& inOptions, const QSizeF& inViewSize, int inCount,
                                 double inPosition)
    : mOptions(inOptions), mViewSize(inViewSize), mCount(std::max(inCount, 0)), mPosition(inPosition) {
  const double chrome = RequiredHeightForItemHeight(mOptions, 0);
  const double fits = (mViewSize.height() - chrome) / (1 + kReflection);
  mSide = std::max(1.0, std::min(mOptions.itemSize.height(), fits));

  // Past the first side tile, every further one stands kSideSpacing tiles out: beyond half the
  // width and a tile none can be seen.
  const double reach = mViewSize.width() / 2 + mSide;
  const double farthest = 1 + std::max(0.0, (reach - kCentreGap * mSide) / (kSideSpacing * mSide));
  mFirst = std::max(0, static_cast<int>(std::floor(mPosition - farthest)));
  mLast = std::min(mCount - 1, static_cast<int>(std::ceil(mPosition + farthest)));
}

double CoverFlowLayout::RequiredHeightForItemHeight(const CoverFlowOptions& inOptions, double inItemHeight) {
  return kTopMargin + inItemHeight * (1 + kReflection) + (inOptions.showsLabels ? kLabelHeight : 0) +
         (inOptions.showsScrollbar ? kScrollbarArea : 0);
}

double CoverFlowLayout::LabelTop() const { return kTopMargin + mSide * (1 + kReflection); }

double CoverFlowLayout::ScrollbarTop() const { return LabelTop() + (mOptions.showsLabels ? kLabelHeight : 0); }

QTransform CoverFlowLayout::TileTransform(int inIndex) const {
  const double offset = inIndex - mPosition;
  const double distance = std::abs(offset);
  const double side = offset < 0 ? -1 : 1;
  // Between the middle and the first place at the side the tile turns as it moves.
  const double shift = distance <= 1 ? offset * kCentreGap : side * (kCentreGap + (distance - 1) * kSideSpacing);
  const double angle = std::clamp(offset, -1.0, 1.0) * -kSideAngle;
  return TransformAt(mViewSize.width() / 2 + shift * mSide, angle);
}

QTransform CoverFlowLayout::SideTransform(int inSide) const { return TransformAt(0, inSide < 0 ? kSideAngle : -kSideAngle); }

QTransform CoverFlowLayout::TransformAt(double inX, double inAngle) const {
  QTransform transform;
  transform.translate(inX, kTopMargin + mSide / 2);
  // QTransform looks from 1024 units away; scaling around the turn sets the eye at three tiles.
  const double eye = 1024 / (3 * mSide);
  transform.scale(1 / eye, 1 / eye);
  transform.rotate(inAngle, Qt::YAxis);
  transform.scale(eye, eye);
  transform.translate(-mSide / 2, -mSide / 2);
  return transform;
}

std::vector<CoverFlowTile> CoverFlowLayout::TilesInDrawingOrder() const {
  std::vector<CoverFlowTile> tiles;
  if (mLast < mFirst) return tiles;
  tiles.reserve(mLast - mFirst + 1);
  for (int i = mFirst; i <= mLast; ++i) {
    CoverFlowTile tile{i, TileTransform(i)};
    const double offset = i - mPosition;
    if (std::abs(offset) >= 1) {
      tile.side = offset < 0 ? -1 : 1;
      tile.x = mViewSize.width() / 2 + tile.side * (kCentreGap + (std::abs(offset) - 1) * kSideSpacing) * mSide;
    }
    tiles.push_back(tile);
  }
  std::stable_sort(tiles.begin(), tiles.end(), [this](const CoverFlowTile& inA, const CoverFlowTile& inB) {
    return std::abs(inA.index - mPosition) > std::abs(inB.index - mPosition);
  });
  return tiles;
}
