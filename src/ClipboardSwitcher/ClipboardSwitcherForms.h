// The forms of the clipboard switcher, built in code: the window "ClipboardSwitcher2" with its
// mode buttons, search field, list, add and delete buttons and close-after check box, and the
// row "ClipboardSwitcherViewListItem" with its text field, image view and button.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

#include "ClipboardSwitcher/CSImageView.h"
#include "ClipboardSwitcher/ClipboardViewListItem.h"
#include "ClipboardSwitcher/HighlightedHUDButton.h"
#include "Views/ViewList.h"

struct ClipboardSwitcherWindowForm {
  QWidget* window = nullptr;  // the caller owns it
  HighlightedHUDButton* cutButton = nullptr;
  HighlightedHUDButton* copyButton = nullptr;
  HighlightedHUDButton* pasteButton = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QLineEdit* searchField = nullptr;
  QCheckBox* closeOnActionButton = nullptr;
  QScrollArea* scrollArea = nullptr;
  ViewList* clipboardViewList = nullptr;
};

struct ClipboardSwitcherRowForm {
  ClipboardViewListItem* view = nullptr;  // the caller owns it
  QLabel* textField = nullptr;
  CSImageView* imageView = nullptr;
  QToolButton* quickLookButton = nullptr;
};

ClipboardSwitcherWindowForm LoadClipboardSwitcherWindowForm();
ClipboardSwitcherRowForm LoadClipboardSwitcherRowForm();
