// Diagnostic widgets to place in a form: they write their life cycle to the system log.
#pragma once

#include <QPushButton>
#include <QWidget>

// Logs drawing, removal from its parent and its end, and paints itself translucent magenta.
class HackView : public QWidget {
 public:
  explicit HackView(QWidget* inParent = nullptr);
  ~HackView() override;

 protected:
  void paintEvent(QPaintEvent* inEvent) override;
  bool event(QEvent* inEvent) override;
};

// Logs its removal from its parent and its end.
class HackButton : public QPushButton {
 public:
  explicit HackButton(QWidget* inParent = nullptr);
  ~HackButton() override;

 protected:
  bool event(QEvent* inEvent) override;
};
