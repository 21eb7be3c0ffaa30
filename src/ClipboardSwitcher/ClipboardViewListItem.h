// The row of a named clipboard: a rounded box with the clipboard's name in a strip at its top and
// its contents below. Its form places the contents (a text field, an image view and a button)
// inside the box; the row keeps them there as its size changes.
#pragma once

#include <QPointer>
#include <QString>

#include "Views/ViewListItem.h"

class ClipboardViewListItem : public ViewListItem {
 public:
  static constexpr int kTitleHeight = 20;

  explicit ClipboardViewListItem(QWidget* inParent = nullptr);

  const QString& title() const { return mTitle; }
  bool HasTitle() const { return mHasTitle; }
  // The first title grows the row by the strip; later ones only change the text.
  void setTitle(const QString* inTitle);
  float titleExtraHeight() const { return mHasTitle ? kTitleHeight : 0.0f; }
  std::optional<QString> typeAheadString() override;

  // The widgets the form put in the box, laid out in it below the strip.
  void SetContent(QWidget* inTextField, QWidget* inImageView, QWidget* inButton);
  // Where the text field and image view lie for the row's size now.
  QRect ContentFrame() const;

 protected:
  void paintEvent(QPaintEvent* inEvent) override;
  void resizeEvent(QResizeEvent* inEvent) override;

 private:
  void LayOutContent();

  QString mTitle;
  bool mHasTitle = false;
  QPointer<QWidget> mTextField, mImageView, mButton;
};
