// A view filled with one colour, black until one is set.
#pragma once

#include <QColor>
#include <QWidget>

class BasicColorView : public QWidget {
 public:
  explicit BasicColorView(QWidget* inParent = nullptr) : QWidget(inParent) {}
  const QColor& color() const { return mColor; }
  void setColor(const QColor& inColor) {
    mColor = inColor;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* inEvent) override;

 private:
  QColor mColor;  // invalid until set
};
