// A plain white strip that replaces the HUD background below it.
#pragma once

#include <QWidget>

class HUDController;

class HUDWhiteView : public QWidget {
 public:
  explicit HUDWhiteView(QWidget* inParent = nullptr) : QWidget(inParent) {}
  void setController(HUDController* inController) { mController = inController; }

 protected:
  void paintEvent(QPaintEvent* inEvent) override;

 private:
  HUDController* mController = nullptr;
};
