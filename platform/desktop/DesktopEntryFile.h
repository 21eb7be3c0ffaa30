// Reading one .desktop file: the [Desktop Entry] group, its string escapes and the localised
// Name for the user's locale.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopTypes.h"

namespace qvdesktop {

struct ParsedDesktopEntry {
  DesktopEntry entry;
  bool hidden = false;  // Hidden=true: the entry counts as deleted, also for lower directories
};

// nullopt when the text has no [Desktop Entry] group.
std::optional<ParsedDesktopEntry> ParseDesktopEntry(const std::string& inText, const std::string& inId,
                                                    const std::string& inPath,
                                                    const std::vector<std::string>& inLocales);

// The locale keys to try for localised values, most specific first, from LC_ALL, LC_MESSAGES
// and LANG: "de_DE.UTF-8@euro" gives de_DE@euro, de_DE, de@euro, de.
std::vector<std::string> LocaleKeysFromEnvironment();
std::vector<std::string> LocaleKeysFor(const std::string& inLocale);

// Undoes the escapes of string values: \s \n \t \r and \\.
std::string UnescapeDesktopString(const std::string& inValue);

}  // namespace qvdesktop
