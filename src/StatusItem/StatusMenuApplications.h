// The application section of the status menu: four submenus, filled each time one opens, that
// launch the recent, running, installed applications and utilities. Option while choosing a
// recent application removes it from the recent list instead (a running one stays).
#pragma once

#include <QObject>

#include "CoreFoundation/CFBase.h"

class QMenu;
class QAction;

namespace StatusMenuApplications {

// Tags of the section's items in the status menu.
enum : int {
  kTagSectionStart = -30,
  kTagRecent = -31,
  kTagRunning = -32,
  kTagApplications = -33,
  kTagUtilities = -34,
  kTagSectionEnd = -39,
  // Items of a submenu that stay when it is filled again.
  kTagFixed = 1,
};

// Adds the section to the end of the menu; the submenus fill themselves when they open.
void AddSection(QMenu& ioMenu, QObject* inContext);
// The section is shown exactly when StatusMenuIncludeApplications is on.
void ShowOrHideSection(QMenu& ioMenu);
// Refills the submenu of the item with that tag from the applications of the selection bits;
// hides the item instead when the section is off.
void FillMenuWithTag(QMenu& ioMenu, int inTag, UInt32 inApplications);

}  // namespace StatusMenuApplications
