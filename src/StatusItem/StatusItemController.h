// The status item in the tray and its menu. The engine creates it at start when
// AlwayShowStatusItem is set, and again or not when the editor changes that; while macros run
// its icon swings through four images.
//
// The tray icon is a QSystemTrayIcon: a StatusNotifierItem where a watcher runs, the XEmbed tray
// otherwise. Where neither exists the engine says so once in its log and goes on without one.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/RunLoop.h"
#include "StatusItem/StatusItemIconAnimation.h"
#include "StatusItem/StatusMenuModel.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

class StatusItemController : public QObject {
 public:
  static constexpr double kRotationInterval = 0.6;

  StatusItemController();
  ~StatusItemController() override;

  // The one controller, or NULL.
  static StatusItemController* Shared();

  void startRotatingIcon();
  void stopRotatingIcon();
  bool IsRotating() const { return mTimer && mTimer->IsScheduled(); }
  int CurrentIcon() const { return mAnimation.Current(); }
  QSystemTrayIcon* TrayIcon() const { return mStatusItem; }
  QMenu* StatusMenu() const { return mStatusMenu.get(); }

  // Rebuilds the menu's macro entries from the status-menu triggers.
  void mainMenuNeedsUpdate();
  // Fires the trigger of the entry at that place, or with Option held shows its macro in the
  // editor.
  void doTriggerItem(int inTag, bool inOptionHeld);
  // The entries of the last opening, sorted.
  const std::vector<StatusMenuEntry>& Entries() const { return mEntries; }
  // The menu's item with that tag, in the menu itself (not its submenus).
  QAction* ItemWithTag(int inTag) const;

  // Removes the item and ends the animation.
  void stop();

 private:
  void BuildMenu();
  void setIconNormal();
  void setIconNext();
  void rotateIcon();
  void ShowIcon(int inIndex);

  QSystemTrayIcon* mStatusItem = nullptr;
  std::unique_ptr<QMenu> mStatusMenu;
  StatusItemIconAnimation mAnimation;
  bool mStopNow = false;
  std::unique_ptr<qvcf::RunLoopTimer> mTimer;
  std::vector<QIcon> mImages;  // the normal image, then the four frames
  std::vector<StatusMenuEntry> mEntries;
  QString mTitleFormat;
  std::vector<QPointer<QMenu>> mGroupMenus;
};

// The entries for the menu: one per registered status-menu trigger, unsorted.
std::vector<StatusMenuEntry> CollectStatusMenuEntries();

// Nothing happens when it exists already.
void CreateStatusItemController();
// Nothing happens when there is none.
void DestroyStatusItemController();
