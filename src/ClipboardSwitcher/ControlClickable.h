// A control that acts at once on mouse down, without tracking the mouse or waiting for it to go
// up. For forms.
#pragma once

#include <QWidget>
#include <functional>

class ControlClickable : public QWidget {
 public:
  explicit ControlClickable(QWidget* inParent = nullptr) : QWidget(inParent) {}
  void SetAction(std::function<void()> inAction) { mAction = std::move(inAction); }

 protected:
  void mousePressEvent(QMouseEvent* inEvent) override;

 private:
  std::function<void()> mAction;
};
