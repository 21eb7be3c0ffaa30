#include "ProgramSwitcher/PSContextualMenu.h"

#include <QAction>
#include <QMenu>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"

bool PSMenuCommandEnabled(PSMenuCommand inCommand, bool inCanQuit, bool inCanShowHide) {
  switch (inCommand) {
    case PSMenuCommand::None: return false;
    case PSMenuCommand::ShowHide: return inCanShowHide;
    case PSMenuCommand::Quit:
    case PSMenuCommand::QuitRelaunch:
    case PSMenuCommand::ForceQuit:
    case PSMenuCommand::ForceQuitRelaunch: return inCanQuit;
    case PSMenuCommand::GetInfo:
    case PSMenuCommand::Reveal:
    case PSMenuCommand::Display:
    case PSMenuCommand::Launch:
    case PSMenuCommand::ToggleShowLaunchable:
    case PSMenuCommand::ToggleShowRecent:
    case PSMenuCommand::ToggleShowExcluded: return true;
  }
  return false;
}

QString PSLocalizedString(const char* inKey) {
  CFCS key(CFStringCreateWithCString(nullptr, inKey, kCFStringEncodingUTF8));
  return QStringFromCFString(CFCS(CopyLocalizedString(key.Get())).Get());
}

PSContextualMenu::PSContextualMenu(bool inForCoverFlow)
    : mForCoverFlow(inForCoverFlow), mMenu(std::make_unique<QMenu>()) {
  mAppNameItem = Add("psMenuApplicationName", PSMenuCommand::None);
  mAppNameItem->setEnabled(false);
  mMenu->addSeparator();
  if (inForCoverFlow) {
    mLaunchItem = Add("ALLaunchMenu", PSMenuCommand::Launch);
    mLaunchAndHideOthersItem = Add("ALLaunchAndHideOthersMenu", PSMenuCommand::Display);
  } else {
    mLaunchItem = Add("PSLaunchMenu", PSMenuCommand::Launch);
    mLaunchAndHideOthersItem = Add("PSLaunchAndHideOthersMenu", PSMenuCommand::Display);
    mShowHideItem = Add("PSHideMenu", PSMenuCommand::ShowHide);
  }
  mMenu->addSeparator();
  Add("psMenuQuit", PSMenuCommand::Quit);
  Add("psMenuQuitAndRelaunch", PSMenuCommand::QuitRelaunch);
  Add("psMenuForceQuit", PSMenuCommand::ForceQuit);
  Add("psMenuForceQuitAndRelaunch", PSMenuCommand::ForceQuitRelaunch);
  mMenu->addSeparator();
  Add("psMenuReveal", PSMenuCommand::Reveal);
  Add("psMenuGetInfo", PSMenuCommand::GetInfo);
  mMenu->addSeparator();
  mDisplayLaunchableItem = Add("psMenuShowLaunchable", PSMenuCommand::ToggleShowLaunchable);
  mDisplayRecentItem = Add("psMenuShowRecent", PSMenuCommand::ToggleShowRecent);
  mDisplayExcludedItem = Add("psMenuShowExcluded", PSMenuCommand::ToggleShowExcluded);
  for (QAction* option : {mDisplayLaunchableItem, mDisplayRecentItem, mDisplayExcludedItem}) option->setCheckable(true);
}

PSContextualMenu::~PSContextualMenu() = default;

QAction* PSContextualMenu::Add(const char* inTitleKey, PSMenuCommand inCommand) {
  QAction* item = mMenu->addAction(PSLocalizedString(inTitleKey));
  item->setData(int(inCommand));
  return item;
}

PSMenuCommand PSContextualMenu::CommandOf(const QAction& inItem) {
  return inItem.data().isValid() ? PSMenuCommand(inItem.data().toInt()) : PSMenuCommand::None;
}
