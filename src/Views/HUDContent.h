// The background view of a HUD panel: the rounded rectangle in the drawing's background colour,
// the window's title near the top and an optional footer along the bottom.
#pragma once

#include <QString>
#include <QWidget>

class HUDController;

class HUDContent : public QWidget {
 public:
  explicit HUDContent(QWidget* inParent = nullptr);

  HUDController* controller() const { return mController; }
  // Not owned; nullptr draws nothing.
  void setController(HUDController* inController) { mController = inController; }
  const QString& footer() const { return mFooter; }
  // Redraws only when the text changed.
  void setFooter(const QString& inFooter);

 protected:
  void paintEvent(QPaintEvent* inEvent) override;

 private:
  HUDController* mController = nullptr;
  QString mFooter;
};
