#include "ClipboardSwitcher/ClipboardSwitcherForms.h"

#include <QBoxLayout>
#include <QPalette>

#include "Views/FloatingPanel.h"

namespace {

constexpr QSize kWindowSize(380, 440);
constexpr int kRowHeight = 60;

QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(38, 38, 40));
  palette.setColor(QPalette::Base, QColor(24, 24, 26));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::Button, QColor(60, 60, 62));
  palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  return palette;
}

}  // namespace

ClipboardSwitcherWindowForm LoadClipboardSwitcherWindowForm() {
  ClipboardSwitcherWindowForm form;
  form.window = new QWidget;
  form.window->setObjectName(QStringLiteral("ClipboardSwitcher2"));
  qvviews::MakeFloatingPanel(form.window);
  form.window->setPalette(DarkPalette());
  form.window->setAutoFillBackground(true);
  form.window->resize(kWindowSize);

  auto* column = new QVBoxLayout(form.window);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(6);
  auto* top = new QHBoxLayout;
  form.cutButton = new HighlightedHUDButton(QStringLiteral("Cut"));
  form.copyButton = new HighlightedHUDButton(QStringLiteral("Copy"));
  form.pasteButton = new HighlightedHUDButton(QStringLiteral("Paste"));
  for (HighlightedHUDButton* button : {form.cutButton, form.copyButton, form.pasteButton}) top->addWidget(button);
  form.searchField = new QLineEdit;
  form.searchField->setPlaceholderText(QStringLiteral("Search"));
  form.searchField->setClearButtonEnabled(true);
  top->addWidget(form.searchField, 1);
  column->addLayout(top);

  form.scrollArea = new QScrollArea;
  form.scrollArea->setWidgetResizable(false);
  form.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  form.scrollArea->setFrameShape(QFrame::NoFrame);
  form.clipboardViewList = new ViewList;
  form.clipboardViewList->setObjectName(QStringLiteral("ClipboardViewList"));
  form.clipboardViewList->resize(kWindowSize.width() - 16, 0);
  form.scrollArea->setWidget(form.clipboardViewList);
  form.clipboardViewList->TrackWidthOf(form.scrollArea->viewport());
  column->addWidget(form.scrollArea, 1);

  auto* bottom = new QHBoxLayout;
  form.addButton = new HUDThemedButton(QStringLiteral("+"));
  form.deleteButton = new HUDThemedButton(QStringLiteral("\u2212"));
  for (QPushButton* button : {form.addButton, form.deleteButton}) {
    button->setFixedWidth(30);
    bottom->addWidget(button);
  }
  bottom->addStretch(1);
  form.closeOnActionButton = new QCheckBox(QStringLiteral("Close after action"));
  bottom->addWidget(form.closeOnActionButton);
  column->addLayout(bottom);
  return form;
}

ClipboardSwitcherRowForm LoadClipboardSwitcherRowForm() {
  ClipboardSwitcherRowForm form;
  form.view = new ClipboardViewListItem;
  form.view->resize(kWindowSize.width() - 16, kRowHeight);
  form.textField = new QLabel(form.view);
  form.textField->setTextFormat(Qt::RichText);
  form.textField->setWordWrap(true);
  form.textField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  form.imageView = new CSImageView(form.view);
  form.quickLookButton = new QToolButton(form.view);
  form.quickLookButton->setText(QStringLiteral("\u2315"));
  form.quickLookButton->setAutoRaise(true);
  form.quickLookButton->setFocusPolicy(Qt::NoFocus);
  form.view->SetContent(form.textField, form.imageView, form.quickLookButton);
  // Clicks on the contents select the row; only the button keeps its own.
  form.textField->setAttribute(Qt::WA_TransparentForMouseEvents);
  form.imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  return form;
}
