// One named clipboard in the clipboard switcher's list: makes the row from its form, binds it to
// the clipboard, fills and sizes it from the contents (styled text cut to 1000 characters in
// lighter colours, or the image), and decides whether it matches the search text.
//
// The row holds the clipboard's identifier, never a pointer into the named clipboards: the
// clipboards can be freed at any time (a load of the editor's clipboards replaces them all), so
// every use looks the clipboard up again, and one that has gone reads as none.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <optional>

#include "ClipboardSwitcher/ClipboardSwitcherForms.h"
#include "Views/ViewListProtocol.h"
#include "XCAF/XAttributedString.h"
#include "XCAF/XDigest.h"

class CSClipboardDataSet;
class ClipboardSwitcherWindowController;

class ClipboardSwitcherViewListItemController : public ViewListItemProtocol {
 public:
  enum CellStyle { CSCS_Text = 0, CSCS_Image = 1 };

  // Makes the row, binds it and adds it to the window's list, which keeps the row; the row
  // keeps the controller. NULL when the row could not be made.
  static ClipboardSwitcherViewListItemController* Create(ClipboardSwitcherWindowController* inWindow,
                                                        const CSClipboardDataSet* inDataSet);

  // Binds and fills the row; the same clipboard with the same contents changes nothing.
  void setClipboardDataSet(const CSClipboardDataSet* inDataSet);
  // Unbinds without redrawing; the next reload removes the row.
  void clearClipboardDataSet();
  // The bound clipboard as the named clipboards hold it now, or NULL.
  CSClipboardDataSet* csclipboardDataSet() const;
  bool IsBound() const { return !mClipboardDataSetUID.isEmpty(); }
  const QString& clipboardDataSetUID() const { return mClipboardDataSetUID; }
  const QString& clipboardDataSetName() const { return mClipboardDataSetName; }
  const Digest& clipboardDataSetMD5() const { return mClipboardDataSetMD5; }

  ClipboardViewListItem* view() const { return mView; }
  QLabel* textField() const { return mTextField; }
  CSImageView* imageView() const { return mImageView; }
  QToolButton* quickLookButton() const { return mQuickLookButton; }
  int cellStyle() const { return mCellStyle; }
  const XAttributedString& cellAttributedString() const { return mCellAttributedString; }
  const XAttributedString& cellDisplayAttributedString() const { return mCellDisplayAttributedString; }
  bool cellDisplayAttributedStringTruncated() const { return mCellDisplayAttributedStringTruncated; }
  const QImage& cellImage() const { return mCellImage; }
  // How many times the row was filled.
  int FillCount() const { return mFillCount; }

  // 0 shown, 1 hidden, by the search text.
  void setDestinationIncludeStateBasedOnSearch(const QString& inSearch, bool inAlwaysIncludeImages);

  void ViewListItemDidDoubleClick(const QMouseEvent&) override;
  std::optional<QWidget*> ViewListItemHitTest(const QPoint& inPoint, QWidget* inHitView) override;
  // The row button's action: it does nothing.
  void doQuickLook() {}

 private:
  ClipboardSwitcherViewListItemController(ClipboardSwitcherWindowController* inWindow,
                                          const ClipboardSwitcherRowForm& inForm);

  Digest mClipboardDataSetMD5;
  QString mClipboardDataSetUID;
  QString mClipboardDataSetName;
  ClipboardSwitcherWindowController* mViewListController;
  QPointer<ClipboardViewListItem> mView;
  QPointer<QLabel> mTextField;
  QPointer<CSImageView> mImageView;
  QPointer<QToolButton> mQuickLookButton;
  int mCellStyle = CSCS_Text;
  XAttributedString mCellAttributedString;
  // The name and the text as the search compares them, folded on the first search after a fill.
  std::optional<QString> mFoldedName;
  std::optional<QString> mFoldedText;
  XAttributedString mCellDisplayAttributedString;
  bool mCellDisplayAttributedStringTruncated = false;
  QImage mCellImage;
  int mFillCount = 0;
};
