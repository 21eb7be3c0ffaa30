// Shows an image as large as it fits, never enlarged, at the top left of its frame.
#pragma once

#include <QImage>
#include <QWidget>

class CSImageView : public QWidget {
 public:
  explicit CSImageView(QWidget* inParent = nullptr) : QWidget(inParent) {}
  void SetImage(const QImage& inImage);
  const QImage& Image() const { return mImage; }

 protected:
  void paintEvent(QPaintEvent* inEvent) override;

 private:
  QImage mImage;
};
