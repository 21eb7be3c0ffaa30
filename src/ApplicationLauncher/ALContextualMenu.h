// The launcher's contextual menu on the selected application: its name as a title, launch or
// switch (alone or hiding the others), quit with or without relaunch, reveal and properties.
// Each item carries its command; the controller sets the titles and enabled states before the
// menu shows.
#pragma once

#include <QString>
#include <memory>

class QAction;
class QMenu;

enum class ALMenuCommand { None, Launch, LaunchAndHideOthers, Quit, QuitRelaunch, Reveal, GetInfo };

// Whether an item applies: quitting only a running application, everything else always.
bool ALMenuCommandEnabled(ALMenuCommand inCommand, bool inSelectedRuns);

class ALContextualMenu {
 public:
  ALContextualMenu();
  ~ALContextualMenu();
  ALContextualMenu(const ALContextualMenu&) = delete;
  ALContextualMenu& operator=(const ALContextualMenu&) = delete;

  QMenu& Menu() { return *mMenu; }
  static ALMenuCommand CommandOf(const QAction& inItem);
  // Names the selected application and whether it runs, and enables the items that apply.
  void Prepare(const QString& inName, bool inRuns);

  QAction* mAppNameItem = nullptr;
  QAction* mLaunchItem = nullptr;
  QAction* mLaunchAndHideOthersItem = nullptr;

 private:
  QAction* Add(const char* inTitleKey, ALMenuCommand inCommand);

  std::unique_ptr<QMenu> mMenu;
};
