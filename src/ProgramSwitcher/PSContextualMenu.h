// The program switcher's contextual menu on the selected entry: one form for the icon arrays and
// one for the cover flow, built once per controller and kind. Each item carries the command it
// stands for; the controller sets the titles that depend on the entry, the check marks of the
// list options and the enabled states just before the menu shows.
#pragma once

#include <QString>
#include <memory>

class QAction;
class QMenu;

enum class PSMenuCommand {
  None,  // the entry's name at the top: a title, never enabled
  GetInfo,
  Reveal,
  Display,  // show the entry alone (hiding the others) and switch to it
  ShowHide,
  Launch,
  Quit,
  QuitRelaunch,
  ForceQuit,
  ForceQuitRelaunch,
  ToggleShowLaunchable,
  ToggleShowRecent,
  ToggleShowExcluded,
};

// Whether a menu item with the command applies to the selected entry.
bool PSMenuCommandEnabled(PSMenuCommand inCommand, bool inCanQuit, bool inCanShowHide);

class PSContextualMenu {
 public:
  // The cover flow's form has no show-or-hide item: there the launch item switches at once.
  explicit PSContextualMenu(bool inForCoverFlow);
  ~PSContextualMenu();
  PSContextualMenu(const PSContextualMenu&) = delete;
  PSContextualMenu& operator=(const PSContextualMenu&) = delete;

  bool IsForCoverFlow() const { return mForCoverFlow; }
  QMenu& Menu() { return *mMenu; }
  static PSMenuCommand CommandOf(const QAction& inItem);

  // The outlets the controller fills; mShowHideItem is null in the cover flow's form.
  QAction* mAppNameItem = nullptr;
  QAction* mShowHideItem = nullptr;
  QAction* mLaunchItem = nullptr;
  QAction* mLaunchAndHideOthersItem = nullptr;
  QAction* mDisplayLaunchableItem = nullptr;
  QAction* mDisplayRecentItem = nullptr;
  QAction* mDisplayExcludedItem = nullptr;

 private:
  QAction* Add(const char* inTitleKey, PSMenuCommand inCommand);

  bool mForCoverFlow;
  std::unique_ptr<QMenu> mMenu;
};

// A localized text of the engine's strings table, the key itself when the table lacks it.
QString PSLocalizedString(const char* inKey);
