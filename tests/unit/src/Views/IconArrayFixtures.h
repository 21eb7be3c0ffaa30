// A controller with a plain list of items, the HUD's drawing recording the name capsules it draws,
// and the events a user's mouse sends, for the icon-array and cover-flow tests.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "CoreFoundation/RunLoop.h"
#include "Views/HUDDrawing.h"
#include "Views/IconArrayController.h"

struct DrawnName {
  QString name;
  double left, mid, right, bottom;
  bool selected, down;
};

// The real drawing, remembering each name capsule a view asks for.
class RecordingDrawing : public HUDDrawing {
 public:
  void DrawProgramSwitcherName(QPainter& inPainter, const QRectF& inBounds, const QString& inName, double inLeft,
                               double inMid, double inRight, double inBottom, bool inSelected,
                               bool inDown) override {
    names.push_back({inName, inLeft, inMid, inRight, inBottom, inSelected, inDown});
    HUDDrawing::DrawProgramSwitcherName(inPainter, inBounds, inName, inLeft, inMid, inRight, inBottom, inSelected,
                                        inDown);
  }

  std::vector<DrawnName> names;
};

// A rounded square of its own hue with its number on it: pictures show which item is where.
inline QIcon NumberedIcon(int inIndex) {
  QPixmap pixmap(128, 128);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(8, 8, 112, 112), 20, 20);
  painter.fillPath(path, QColor::fromHsv((inIndex * 47) % 360, 170, 230));
  QFont font = painter.font();
  font.setPixelSize(52);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(inIndex));
  painter.end();
  return QIcon(pixmap);
}

struct Item {
  QString name;
  bool disabled = false;
  bool close = false, stop = false, kill = false, start = false, question = false;
};

class ListController : public IconArrayController {
 public:
  explicit ListController(int inCount = 0) {
    for (int i = 0; i < inCount; ++i) items.push_back({QString("Item %1").arg(i)});
  }

  int Count() override { return static_cast<int>(items.size()); }
  int selectionIndex() override { return selection; }
  void setSelectionIndex(int inIndex) override {
    selection = inIndex;
    selections.push_back(inIndex);
    if (view) view->update();
  }
  QString nameAtIndex(int inIndex) override { return items.at(inIndex).name; }
  XIcon iconAtIndex(int inIndex) override { return XIcon(NumberedIcon(inIndex)); }
  bool disabledAtIndex(int inIndex) override { return items.at(inIndex).disabled; }
  bool closeAtIndex(int inIndex) override { return items.at(inIndex).close; }
  bool stopAtIndex(int inIndex) override { return items.at(inIndex).stop; }
  bool killAtIndex(int inIndex) override { return items.at(inIndex).kill; }
  bool startAtIndex(int inIndex) override { return items.at(inIndex).start; }
  bool questionAtIndex(int inIndex) override { return items.at(inIndex).question; }
  bool minimizeAtIndex(int) override { return false; }
  QString emptyMessage() override { return "No programs"; }
  void openContextualMenu(const QMouseEvent& inEvent) override { menus.push_back(inEvent.position().toPoint()); }
  bool performKeyEquivalent(QKeyEvent* inEvent) override {
    keys.push_back(inEvent->key());
    return inEvent->key() == Qt::Key_Tab;
  }
  void CommitChangesAndClose() override { ++commits; }
  HUDDrawing& drawing() override { return look; }

  std::vector<Item> items;
  int selection = 0;
  std::vector<int> selections;
  std::vector<QPoint> menus;
  std::vector<int> keys;
  int commits = 0;
  RecordingDrawing look;
  QWidget* view = nullptr;
};

inline void SendMouse(QWidget* inView, QEvent::Type inType, const QPointF& inPoint, Qt::MouseButtons inButtons) {
  const Qt::MouseButton button = inType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(inType, inPoint, inView->mapToGlobal(inPoint), button, inButtons, Qt::NoModifier);
  QCoreApplication::sendEvent(inView, &event);
}
inline void MoveMouse(QWidget* inView, const QPointF& inPoint) { SendMouse(inView, QEvent::MouseMove, inPoint, Qt::NoButton); }
inline void Press(QWidget* inView, const QPointF& inPoint) {
  SendMouse(inView, QEvent::MouseButtonPress, inPoint, Qt::LeftButton);
}
inline void Drag(QWidget* inView, const QPointF& inPoint) { SendMouse(inView, QEvent::MouseMove, inPoint, Qt::LeftButton); }
inline void Release(QWidget* inView, const QPointF& inPoint) {
  SendMouse(inView, QEvent::MouseButtonRelease, inPoint, Qt::NoButton);
}
inline void Wheel(QWidget* inView, QPoint inAngle) {
  const QPointF at(5, 5);
  QWheelEvent event(at, inView->mapToGlobal(at), QPoint(), inAngle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QCoreApplication::sendEvent(inView, &event);
}

// Keeps the picture with the test results, for a person to look at.
inline QImage SaveScreenshot(QWidget* inView, const QString& inName) {
  const QString folder = QStringLiteral(QV_SCREENSHOT_DIR);
  QDir().mkpath(folder);
  const QImage image = inView->grab().toImage();
  image.save(folder + "/" + inName + ".png");
  return image;
}
