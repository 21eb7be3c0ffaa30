// The one face the program switcher's controller sees of the view it shows: an icon array or
// the cover flow, exactly one of them. The selection of an icon array lives here; the icon arrays
// wrap around at either end, the cover flow keeps its own selection and stops at its first and
// last item.
#pragma once

#include <QSizeF>

#include "CoreFoundation/CFBase.h"

class CoverFlowView;
class IconArrayBase;
class QWidget;

class PSDisplayViewAdapter {
 public:
  // The height of a cover-flow item the panel is sized for.
  static constexpr double kCoverFlowItemHeight = 256.0;

  explicit PSDisplayViewAdapter(IconArrayBase& inIconArray) : mIconArray(&inIconArray) {}
  explicit PSDisplayViewAdapter(CoverFlowView& inCoverFlow) : mCoverFlow(&inCoverFlow) {}

  QWidget* view() const;
  IconArrayBase* iconarray() const { return mIconArray; }
  CoverFlowView* coverflow() const { return mCoverFlow; }
  bool isCoverFlow() const { return mCoverFlow != nullptr; }
  bool isIconArray() const { return mIconArray != nullptr; }
  bool shouldTypeAhead() const { return isCoverFlow(); }

  CFIndex selectionIndex() const;
  void setSelectionIndex(CFIndex inIndex);
  void AdvanceSelection();
  void RetreatSelection();
  void MoveSelectionLeft();
  void MoveSelectionRight();
  void MoveSelectionUp();
  void MoveSelectionDown();

  // The size the view wants within the available size (the panel's chrome already taken off).
  QSizeF GetDesiredSizeForAvailableSize(QSizeF inAvailable);
  // The list was built anew; select inIndex.
  void Rebuilt(CFIndex inIndex);
  void SetNeedsDisplay();

 private:
  IconArrayBase* mIconArray = nullptr;
  CoverFlowView* mCoverFlow = nullptr;
  CFIndex mSelectionIndex = 0;  // the icon array's
};
