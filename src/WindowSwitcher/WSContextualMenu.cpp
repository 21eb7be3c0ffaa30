#include "WindowSwitcher/WSContextualMenu.h"

#include <QAction>
#include <QMenu>

#include "CoreFoundation/CallBarrier.h"
#include "ProgramSwitcher/PSContextualMenu.h"

WSContextualMenu::WSContextualMenu(std::function<void()> inClose, std::function<void()> inMinimize)
    : mMenu(std::make_unique<QMenu>()) {
  mTitleMenuItem = mMenu->addAction(QString());
  mTitleMenuItem->setEnabled(false);
  mMenu->addSeparator();
  mCloseItem = mMenu->addAction(PSLocalizedString("wsMenuClose"));
  mMinimizeItem = mMenu->addAction(PSLocalizedString("wsMenuMinimize"));
  QObject::connect(mCloseItem, &QAction::triggered, mMenu.get(), [close = std::move(inClose)] {
    qvcf::SafeCall("WSContextualMenu popupClose", close);
  });
  QObject::connect(mMinimizeItem, &QAction::triggered, mMenu.get(), [minimize = std::move(inMinimize)] {
    qvcf::SafeCall("WSContextualMenu popupMinimize", minimize);
  });
}

WSContextualMenu::~WSContextualMenu() = default;
