#include "StatusItem/StatusMenuModel.h"

#include <algorithm>

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "Utility/NSStringExtensions.h"

namespace {

constexpr CFStringCompareFlags kNameOrder =
    kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareNumerically | kCFCompareForcedOrdering;

CFComparisonResult Compare(const QString& a, const QString& b) {
  CFCS first(CFStringCreateWithQString(a));
  CFCS second(CFStringCreateWithQString(b));
  return CFStringCompare(first.Get(), second.Get(), kNameOrder);
}

// The group sentinel: no real group name equals it, so the first entry always opens a group.
const QString kNoGroupYet = QStringLiteral("ZZZ Not a Valid Name");

}  // namespace

StatusMenuDisplayType ClampStatusMenuDisplayType(int inStored) {
  const UInt32 value = UInt32(inStored);
  return value > kStatusMenuDisplayType_GroupSubmenus || value == kStatusMenuDisplayType_GroupHeadings
             ? kStatusMenuDisplayType_GroupHeadings
             : StatusMenuDisplayType(value);
}

QString StatusMenuTitle(const QString& inName) {
  CFCS name(CFStringCreateWithQString(inName));
  return QStringFromCFString(NSStringZXExtension::stringWithoutSortingCharacters(name.Get()));
}

void SortStatusMenuEntries(std::vector<StatusMenuEntry>& ioEntries, StatusMenuDisplayType inType) {
  std::stable_sort(ioEntries.begin(), ioEntries.end(), [inType](const StatusMenuEntry& a, const StatusMenuEntry& b) {
    if (inType != kStatusMenuDisplayType_Flat) {
      const CFComparisonResult groups = Compare(a.groupName, b.groupName);
      if (groups != kCFCompareEqualTo) return groups == kCFCompareLessThan;
    }
    return Compare(a.name, b.name) == kCFCompareLessThan;
  });
}

std::vector<StatusMenuItem> BuildStatusMenuItems(const std::vector<StatusMenuEntry>& inEntries,
                                                 StatusMenuDisplayType inType) {
  std::vector<StatusMenuItem> items;
  QString currentGroup = kNoGroupYet;
  StatusMenuItem* currentSubmenu = nullptr;
  for (size_t k = 0; k < inEntries.size(); ++k) {
    const StatusMenuEntry& entry = inEntries[k];
    if (entry.groupName != currentGroup) {
      currentGroup = entry.groupName;
      if (inType == kStatusMenuDisplayType_GroupHeadings) {
        items.push_back({StatusMenuItem::Kind::Heading, StatusMenuTitle(currentGroup), -1, 0, QString(), {}});
      } else if (inType == kStatusMenuDisplayType_GroupSubmenus) {
        // Each group item goes after the one before, so the groups keep their sorted order.
        items.push_back({StatusMenuItem::Kind::Group, StatusMenuTitle(currentGroup), -1, 0, QString(), {}});
        currentSubmenu = &items.back();
      }
    }
    StatusMenuItem item{StatusMenuItem::Kind::Entry, StatusMenuTitle(entry.name), int(k),
                        inType == kStatusMenuDisplayType_GroupHeadings ? 1 : 0, entry.keyEquivalent, {}};
    if (inType == kStatusMenuDisplayType_GroupSubmenus && currentSubmenu)
      currentSubmenu->submenu.push_back(std::move(item));
    else
      items.push_back(std::move(item));
  }
  return items;
}
