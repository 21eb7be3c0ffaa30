// The application launcher's cover flow scrolled through 300 applications as a held Tab does:
// one step every 33 ms, a frame drawn every 16.7 ms of the glide, on the run loop's test clock so
// that only the drawing is timed. Each frame is the view painted whole at the launcher's size,
// with tiles made as they come into view, the first time for every one. Prints the first frame
// (the launcher opening, every tile in view made at once) apart, then the scrolling frames'
// median, 99th percentile and maximum, and how many of them took 16 ms or more.
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "CoreFoundation/RunLoop.h"
#include "Views/CoverFlowContent.h"
#include "Views/CoverFlowView.h"
#include "Views/HUDDrawing.h"
#include "support/Percentile.h"

namespace {

using qvbench::Percentile;

constexpr int kItems = 300;
constexpr int kIconSide = 128;  // what the icon cache gives the launcher
constexpr double kItemHeight = 256;
constexpr double kFrame = 1.0 / 60;
constexpr double kStepEvery = 0.033;
constexpr double kBudgetMs = 16.0;

class Items : public CoverFlowContent {
 public:
  Items() {
    for (int i = 0; i < kItems; ++i) {
      QPixmap icon(kIconSide, kIconSide);
      icon.fill(Qt::transparent);
      QPainter painter(&icon);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(QColor::fromHsv((i * 37) % 360, 200, 220));
      painter.drawRoundedRect(QRectF(8, 8, kIconSide - 16, kIconSide - 16), 20, 20);
      painter.end();
      mIcons.push_back(QIcon(icon));
      mNames.push_back(QString("Application %1").arg(i, 3, 10, QChar('0')));
    }
  }
  int CoverFlowCount() override { return kItems; }
  QIcon CoverFlowImageAtIndex(int inIndex) override { return mIcons[size_t(inIndex)]; }
  QString CoverFlowNameAtIndex(int inIndex) override { return mNames[size_t(inIndex)]; }
  HUDDrawing& drawing() override { return mDrawing; }

 private:
  std::vector<QIcon> mIcons;
  std::vector<QString> mNames;
  HUDDrawing mDrawing{QColor::fromRgbF(0, 128 / 255.0, 128 / 255.0, 0.7)};
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qvcf::ManualRunLoopClock clock;
  Items items;
  CoverFlowView view;
  view.setItemSize(QSizeF(kItemHeight, kItemHeight));
  view.setShowsLabels(true);
  view.setShowsScrollbar(true);
  view.setContent(&items);
  // The launcher's panel on a 1920-pixel screen: the width less 120, the height the items need.
  view.resize(1800, int(view.requiredHeightForItemHeight(kItemHeight)));
  QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);

  std::vector<double> frames;
  double nextStep = 0, now = 0;
  const double end = kStepEvery * (kItems - 1) + 0.5;  // the last glide settles too
  while (now < end) {
    if (now >= nextStep && view.selectionIndex() < kItems - 1) {
      view.setSelectionIndex(view.selectionIndex() + 1);
      nextStep += kStepEvery;
    }
    clock.Advance(kFrame);
    now += kFrame;
    QElapsedTimer timer;
    timer.start();
    frame.fill(Qt::transparent);
    view.render(&frame);
    frames.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  const double opening = frames.front();
  frames.erase(frames.begin());
  const long over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms >= kBudgetMs; });
  std::printf("Launcher cover flow, %d applications scrolled at one step per %.0f ms, %zu frames at %.1f ms:\n", kItems,
              kStepEvery * 1e3, frames.size(), kFrame * 1e3);
  std::printf("  first frame %6.2f ms (every tile in view made)\n", opening);
  std::printf("  frame median %6.2f ms  p99 %6.2f ms  max %6.2f ms  frames of %.0f ms or more: %ld (target 0)\n",
              Percentile(frames, 0.5), Percentile(frames, 0.99), *std::max_element(frames.begin(), frames.end()),
              kBudgetMs, over);
  return 0;
}
