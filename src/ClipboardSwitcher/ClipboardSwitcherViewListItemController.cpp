#include "ClipboardSwitcher/ClipboardSwitcherViewListItemController.h"

#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "ClipboardSwitcher/CSRowText.h"
#include "ClipboardSwitcher/ClipboardSwitcherWindowController.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/CSClipboardDomain.h"
#include "XCAF/ZXPreferences.h"

namespace {

// Measured once from the first row: every row comes from the same form.
struct FormHeights {
  int textField = 0;
  int imageView = 0;
  int row = 0;
};
std::optional<FormHeights> gFormHeights;

// The height the text needs at the field's width.
int MinHeightForContent(const QLabel* inField) {
  const int height = inField->heightForWidth(inField->width());
  return height >= 0 ? height : inField->sizeHint().height();
}

QString FormattedWithString(CFStringRef inKey, CFStringRef inArgument) {
  CFContainer<CFStringRef> format(CopyLocalizedString(inKey));
  CFContainer<CFStringRef> text(CFStringCreateWithFormat(kCFAllocatorDefault, NULL, format.Get(), inArgument));
  return QStringFromCFString(text.Get());
}

}  // namespace

ClipboardSwitcherViewListItemController::ClipboardSwitcherViewListItemController(
    ClipboardSwitcherWindowController* inWindow, const ClipboardSwitcherRowForm& inForm)
    : mViewListController(inWindow),
      mView(inForm.view),
      mTextField(inForm.textField),
      mImageView(inForm.imageView),
      mQuickLookButton(inForm.quickLookButton) {
  QObject::connect(mQuickLookButton, &QToolButton::clicked, [this] { doQuickLook(); });
}

ClipboardSwitcherViewListItemController* ClipboardSwitcherViewListItemController::Create(
    ClipboardSwitcherWindowController* inWindow, const CSClipboardDataSet* inDataSet) {
  const ClipboardSwitcherRowForm form = LoadClipboardSwitcherRowForm();
  if (!form.view || !inWindow || !inWindow->clipboardViewList()) {
    delete form.view;
    return nullptr;
  }
  auto* controller = new ClipboardSwitcherViewListItemController(inWindow, form);
  form.view->setController(std::unique_ptr<ViewListItemProtocol>(controller));
  controller->setClipboardDataSet(inDataSet);
  inWindow->clipboardViewList()->addViewListItem(form.view);
  return controller;
}

CSClipboardDataSet* ClipboardSwitcherViewListItemController::csclipboardDataSet() const {
  if (mClipboardDataSetUID.isEmpty()) return nullptr;
  CSClipboardDomain* domain = CSClipboardDomain::GetDomain();
  if (!domain) return nullptr;
  CFContainer<CFStringRef> uid(CFStringCreateWithQString(mClipboardDataSetUID));
  return domain->FindByUID(uid.Get());
}

void ClipboardSwitcherViewListItemController::clearClipboardDataSet() {
  mClipboardDataSetUID.clear();
  mClipboardDataSetMD5.Clear();
  mClipboardDataSetName.clear();
}

void ClipboardSwitcherViewListItemController::setClipboardDataSet(const CSClipboardDataSet* inDataSet) {
  const QString uid = inDataSet ? QStringFromCFString(inDataSet->GetUID()) : QString();
  // A clipboard loaded again under its identifier may come with another name.
  const bool sameName = !inDataSet || QStringFromCFString(inDataSet->GetName()) == mClipboardDataSetName;
  if (uid == mClipboardDataSetUID && (!inDataSet || inDataSet->GetDigest() == mClipboardDataSetMD5) && sameName &&
      mFillCount > 0)
    return;
  if (!mView) return;
  ++mFillCount;
  if (!gFormHeights) gFormHeights = FormHeights{mTextField->height(), mImageView->height(), mView->height()};

  mClipboardDataSetUID = uid;
  if (inDataSet) {
    mClipboardDataSetName = QStringFromCFString(inDataSet->GetName());
    mView->setTitle(&mClipboardDataSetName);
  } else {
    mClipboardDataSetName.clear();
  }
  const int base = gFormHeights->row + static_cast<int>(mView->titleExtraHeight());
  mCellImage = QImage();
  mCellAttributedString = XAttributedString();
  mFoldedName.reset();
  mFoldedText.reset();
  mCellDisplayAttributedString = XAttributedString();
  mCellDisplayAttributedStringTruncated = false;

  float limit = kDefault_ClipboardSwitcherEntryHeightAddition;
  ZXPreferences::GetFloat(kPref_ClipboardSwitcherEntryHeightAddition, &limit,
                          kDefault_ClipboardSwitcherEntryHeightAddition);
  // The field is measured at the width the row gives it.
  mTextField->setGeometry(mView->ContentFrame());
  int extra = 0;
  if (inDataSet) {
    mClipboardDataSetMD5 = inDataSet->GetDigest();
    const QImage image = inDataSet->GetImage();
    mQuickLookButton->show();
    if (!image.isNull()) {
      mCellStyle = CSCS_Image;
      mCellImage = image;
      mImageView->SetImage(image);
      mImageView->show();
      mTextField->hide();
      extra = image.height() - gFormHeights->imageView;
    } else {
      mCellStyle = CSCS_Text;
      mImageView->hide();
      mTextField->show();
      std::optional<XAttributedString> text = inDataSet->CopyAttributedString();
      if (!text) {
        CFContainer<CFStringRef> md5(inDataSet->CopyMD5String());
        text = XAttributedString{FormattedWithString(CFSTR("NonTextClipboardMD5Format"), md5.Get()), {}};
      }
      mCellAttributedString = *text;
      mCellDisplayAttributedString = csrowtext::DisplayPart(*text, csrowtext::kMaxDisplayLength,
                                                            &mCellDisplayAttributedStringTruncated);
      mTextField->setText(csrowtext::LightenedRichText(mCellDisplayAttributedString));
      extra = MinHeightForContent(mTextField) - gFormHeights->textField;
    }
  } else {
    mClipboardDataSetMD5.Clear();
    mCellStyle = CSCS_Text;
    mCellAttributedString = XAttributedString{QStringLiteral("UNKNOWN"), {}};
    mCellDisplayAttributedString = mCellAttributedString;
    mTextField->setText(mCellAttributedString.mText.toHtmlEscaped());
    extra = MinHeightForContent(mTextField) - gFormHeights->textField;
    mImageView->hide();
    mQuickLookButton->hide();
    mTextField->show();
  }
  extra = std::min(extra, static_cast<int>(limit));
  mView->resize(mView->width(), base + extra);
}

void ClipboardSwitcherViewListItemController::setDestinationIncludeStateBasedOnSearch(const QString& inSearch,
                                                                                      bool inAlwaysIncludeImages) {
  if (!mView) return;
  const auto include = [&]() {
    if (inSearch.isEmpty()) return true;
    const QString search = csrowtext::FoldedForSearch(inSearch);
    if (!mFoldedName) mFoldedName = csrowtext::FoldedForSearch(mClipboardDataSetName);
    if (mFoldedName->contains(search)) return true;
    if (mCellStyle == CSCS_Image) return inAlwaysIncludeImages;
    XAssert( mCellStyle == CSCS_Text );
    if (!mFoldedText) mFoldedText = csrowtext::FoldedForSearch(mCellAttributedString.mText);
    return mFoldedText->contains(search);
  };
  mView->setDestinationIncludeState(include() ? 0 : 1);
}

void ClipboardSwitcherViewListItemController::ViewListItemDidDoubleClick(const QMouseEvent&) {
  if (mViewListController && mViewListController->clipboardViewList())
    mViewListController->doActionOnItems(mViewListController->clipboardViewList()->selectedViews());
}

std::optional<QWidget*> ClipboardSwitcherViewListItemController::ViewListItemHitTest(const QPoint& inPoint,
                                                                                     QWidget* inHitView) {
  if (inHitView && inHitView == mQuickLookButton) return inHitView;
  if (mView && mView->rect().contains(inPoint)) return static_cast<QWidget*>(mView);
  return static_cast<QWidget*>(nullptr);
}
