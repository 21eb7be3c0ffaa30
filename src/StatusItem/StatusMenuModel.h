// The macro part of the status menu, as a list of items built afresh at each opening: the
// macros with a status-menu trigger, flat, under group headings, or in a submenu per group,
// each item tagged with its entry's place so that choosing it finds its trigger.
#pragma once

#include <QString>
#include <vector>

#include "CoreFoundation/CFBase.h"

enum StatusMenuDisplayType : UInt32 {
  kStatusMenuDisplayType_Flat = 0,
  kStatusMenuDisplayType_GroupHeadings = 1,
  kStatusMenuDisplayType_GroupSubmenus = 2,
};

// Any stored value but 0 and 2, negative ones included, reads as group headings.
StatusMenuDisplayType ClampStatusMenuDisplayType(int inStored);

struct StatusMenuEntry {
  QString name;       // the macro's name, with its sorting prefix
  QString groupName;  // its group's name, likewise
  UInt32 triggerSerial = 0;
  QString keyEquivalent;  // the macro's hot key as shown, or empty
};

struct StatusMenuItem {
  enum class Kind { Heading, Entry, Group } kind = Kind::Entry;
  QString title;  // without sorting prefix
  int tag = -1;   // an entry's place in the sorted entries
  int indentation = 0;
  QString keyEquivalent;
  std::vector<StatusMenuItem> submenu;  // a group's entries
};

// Sorts the entries in place, stably: by name in the flat form, else by group, then name.
void SortStatusMenuEntries(std::vector<StatusMenuEntry>& ioEntries, StatusMenuDisplayType inType);
// The items for sorted entries, in menu order.
std::vector<StatusMenuItem> BuildStatusMenuItems(const std::vector<StatusMenuEntry>& inEntries,
                                                 StatusMenuDisplayType inType);
// A name as the menu shows it: without a sorting prefix such as "01)".
QString StatusMenuTitle(const QString& inName);
