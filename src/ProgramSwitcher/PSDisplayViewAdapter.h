// The one face the program switcher's controller sees of the view it shows: an icon array or
// the cover flow. The selection lives here; the icon arrays wrap around at either end, the cover
// flow stops at its first and last item.
#pragma once

#include <QSizeF>

#include "CoreFoundation/CFBase.h"

class QWidget;

class PSDisplayViewAdapter {
 public:
  virtual ~PSDisplayViewAdapter() = default;

  virtual QWidget* view() = 0;
  virtual bool isCoverFlow() const = 0;
  bool isIconArray() const { return !isCoverFlow(); }
  bool shouldTypeAhead() const { return isCoverFlow(); }

  virtual CFIndex selectionIndex() const = 0;
  virtual void setSelectionIndex(CFIndex inIndex) = 0;
  virtual void AdvanceSelection() = 0;
  virtual void RetreatSelection() = 0;
  virtual void MoveSelectionLeft() = 0;
  virtual void MoveSelectionRight() = 0;
  virtual void MoveSelectionUp() = 0;
  virtual void MoveSelectionDown() = 0;

  // The size the view wants within the available size (the panel's chrome already taken off).
  virtual QSizeF GetDesiredSizeForAvailableSize(QSizeF inAvailable) = 0;
  // The list was built anew with inCount entries; select inIndex.
  virtual void Rebuilt(CFIndex inCount, CFIndex inIndex) = 0;
  virtual void SetNeedsDisplay() = 0;
};
