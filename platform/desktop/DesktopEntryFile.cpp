#include "desktop/DesktopEntryFile.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace qvdesktop {

namespace {

std::string Trim(const std::string& inText) {
  size_t begin = inText.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = inText.find_last_not_of(" \t\r");
  return inText.substr(begin, end - begin + 1);
}

bool IsTrue(const std::string& inValue) { return inValue == "true"; }

}  // namespace

std::string UnescapeDesktopString(const std::string& inValue) {
  std::string out;
  out.reserve(inValue.size());
  for (size_t i = 0; i < inValue.size(); ++i) {
    char c = inValue[i];
    if (c != '\\' || i + 1 == inValue.size()) {
      out += c;
      continue;
    }
    char next = inValue[++i];
    switch (next) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default:  // not a string escape: kept for the Exec quoting rules
        out += '\\';
        out += next;
    }
  }
  return out;
}

std::vector<std::string> LocaleKeysFor(const std::string& inLocale) {
  if (inLocale.empty() || inLocale == "C" || inLocale == "POSIX") return {};
  std::string locale = inLocale;
  std::string modifier;
  if (size_t at = locale.find('@'); at != std::string::npos) {
    modifier = locale.substr(at + 1);
    locale.erase(at);
  }
  if (size_t dot = locale.find('.'); dot != std::string::npos) locale.erase(dot);
  std::string lang = locale;
  std::string country;
  if (size_t underscore = locale.find('_'); underscore != std::string::npos) {
    lang = locale.substr(0, underscore);
    country = locale.substr(underscore + 1);
  }
  std::vector<std::string> keys;
  if (!country.empty() && !modifier.empty()) keys.push_back(lang + "_" + country + "@" + modifier);
  if (!country.empty()) keys.push_back(lang + "_" + country);
  if (!modifier.empty()) keys.push_back(lang + "@" + modifier);
  keys.push_back(lang);
  return keys;
}

std::vector<std::string> LocaleKeysFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LocaleKeysFor(value);
  }
  return {};
}

std::optional<ParsedDesktopEntry> ParseDesktopEntry(const std::string& inText, const std::string& inId,
                                                    const std::string& inPath,
                                                    const std::vector<std::string>& inLocales) {
  std::map<std::string, std::string> values;
  bool inGroup = false;
  bool sawGroup = false;
  std::istringstream lines(inText);
  std::string line;
  while (std::getline(lines, line)) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (trimmed[0] == '[') {
      inGroup = trimmed == "[Desktop Entry]";
      sawGroup = sawGroup || inGroup;
      continue;
    }
    if (!inGroup) continue;
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Trim(trimmed.substr(0, equals));
    // The first occurrence of a key counts; a repeated key makes the file invalid in theory and
    // is ignored in practice.
    values.emplace(key, Trim(trimmed.substr(equals + 1)));
  }
  if (!sawGroup) return std::nullopt;

  auto get = [&](const std::string& inKey) {
    auto found = values.find(inKey);
    return found == values.end() ? std::string() : UnescapeDesktopString(found->second);
  };
  auto localised = [&](const std::string& inKey) {
    for (const std::string& locale : inLocales) {
      auto found = values.find(inKey + "[" + locale + "]");
      if (found != values.end()) return UnescapeDesktopString(found->second);
    }
    return get(inKey);
  };

  ParsedDesktopEntry parsed;
  DesktopEntry& entry = parsed.entry;
  entry.id = inId;
  entry.path = inPath;
  entry.type = get("Type");
  entry.name = localised("Name");
  entry.genericName = localised("GenericName");
  entry.icon = localised("Icon");
  entry.exec = get("Exec");
  entry.tryExec = get("TryExec");
  entry.startupWMClass = get("StartupWMClass");
  entry.noDisplay = IsTrue(get("NoDisplay"));
  entry.dbusActivatable = IsTrue(get("DBusActivatable"));
  parsed.hidden = IsTrue(get("Hidden"));
  return parsed;
}

}  // namespace qvdesktop
