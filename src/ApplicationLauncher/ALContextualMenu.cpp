#include "ApplicationLauncher/ALContextualMenu.h"

#include <QAction>
#include <QMenu>

#include "ProgramSwitcher/PSContextualMenu.h"

bool ALMenuCommandEnabled(ALMenuCommand inCommand, bool inSelectedRuns) {
  switch (inCommand) {
    case ALMenuCommand::None: return false;
    case ALMenuCommand::Quit:
    case ALMenuCommand::QuitRelaunch: return inSelectedRuns;
    case ALMenuCommand::Launch:
    case ALMenuCommand::LaunchAndHideOthers:
    case ALMenuCommand::Reveal:
    case ALMenuCommand::GetInfo: return true;
  }
  return false;
}

ALContextualMenu::ALContextualMenu() : mMenu(std::make_unique<QMenu>()) {
  mAppNameItem = Add("psMenuApplicationName", ALMenuCommand::None);
  mMenu->addSeparator();
  mLaunchItem = Add("ALLaunchMenu", ALMenuCommand::Launch);
  mLaunchAndHideOthersItem = Add("ALLaunchAndHideOthersMenu", ALMenuCommand::LaunchAndHideOthers);
  mMenu->addSeparator();
  Add("psMenuQuit", ALMenuCommand::Quit);
  Add("psMenuQuitAndRelaunch", ALMenuCommand::QuitRelaunch);
  mMenu->addSeparator();
  Add("psMenuReveal", ALMenuCommand::Reveal);
  Add("psMenuGetInfo", ALMenuCommand::GetInfo);
}

ALContextualMenu::~ALContextualMenu() = default;

QAction* ALContextualMenu::Add(const char* inTitleKey, ALMenuCommand inCommand) {
  QAction* item = mMenu->addAction(PSLocalizedString(inTitleKey));
  item->setData(int(inCommand));
  return item;
}

ALMenuCommand ALContextualMenu::CommandOf(const QAction& inItem) {
  return inItem.data().isValid() ? ALMenuCommand(inItem.data().toInt()) : ALMenuCommand::None;
}

void ALContextualMenu::Prepare(const QString& inName, bool inRuns) {
  mAppNameItem->setText(inName);
  mLaunchItem->setText(PSLocalizedString(inRuns ? "ALSwitchMenu" : "ALLaunchMenu"));
  mLaunchAndHideOthersItem->setText(PSLocalizedString(inRuns ? "ALSwitchAndHideOthersMenu" : "ALLaunchAndHideOthersMenu"));
  for (QAction* item : mMenu->actions())
    if (!item->isSeparator()) item->setEnabled(ALMenuCommandEnabled(CommandOf(*item), inRuns));
}
