#include "desktop/ExecLine.h"

#include <QString>
#include <QUrl>
#include <cctype>

namespace qvdesktop {

namespace {

bool IsUrl(const std::string& inText) {
  if (inText.empty() || inText[0] == '/') return false;
  size_t colon = inText.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = inText[i];
    bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
              (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// A local path for %f, "" when the item is a URL that names no local file.
std::string AsFile(const std::string& inItem) {
  if (!IsUrl(inItem)) return inItem;
  QUrl url(QString::fromStdString(inItem));
  return url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
}

std::string AsUrl(const std::string& inItem) {
  if (IsUrl(inItem)) return inItem;
  return QUrl::fromLocalFile(QString::fromStdString(inItem)).toString(QUrl::FullyEncoded).toStdString();
}

struct Expander {
  const DesktopEntry& entry;
  std::vector<std::string> files;  // one instance's items, already in the form the code wants
  std::vector<std::string> urls;
  std::string error;

  // Expands one unquoted argument into zero or more arguments.
  bool Expand(const std::string& inArgument, std::vector<std::string>& outArguments) {
    if (inArgument == "%F" || inArgument == "%U") {
      const auto& items = inArgument == "%F" ? files : urls;
      outArguments.insert(outArguments.end(), items.begin(), items.end());
      return true;
    }
    if (inArgument == "%i") {
      if (!entry.icon.empty()) {
        outArguments.push_back("--icon");
        outArguments.push_back(entry.icon);
      }
      return true;
    }
    std::string out;
    bool onlyEmptyCodes = true;  // an argument that was nothing but codes that gave nothing goes
    for (size_t i = 0; i < inArgument.size(); ++i) {
      if (inArgument[i] != '%') {
        out += inArgument[i];
        onlyEmptyCodes = false;
        continue;
      }
      if (i + 1 == inArgument.size()) {
        error = "the Exec line ends in a lone %";
        return false;
      }
      char code = inArgument[++i];
      switch (code) {
        case '%': out += '%'; onlyEmptyCodes = false; break;
        case 'f': if (!files.empty()) { out += files.front(); onlyEmptyCodes = false; } break;
        case 'u': if (!urls.empty()) { out += urls.front(); onlyEmptyCodes = false; } break;
        case 'c': out += entry.name; onlyEmptyCodes = false; break;
        case 'k': out += entry.path; onlyEmptyCodes = false; break;
        case 'd': case 'D': case 'n': case 'N': case 'v': case 'm': break;  // deprecated: dropped
        case 'F': case 'U': case 'i':
          error = std::string("the field code %") + code + " must stand alone";
          return false;
        default:
          error = std::string("unknown field code %") + code;
          return false;
      }
    }
    if (!(onlyEmptyCodes && !inArgument.empty() && out.empty())) outArguments.push_back(out);
    return true;
  }
};

}  // namespace

bool SplitExecLine(const std::string& inExec, std::vector<std::string>& outArguments,
                   std::vector<bool>& outQuoted, std::string& outError) {
  outArguments.clear();
  outQuoted.clear();
  size_t i = 0;
  const size_t n = inExec.size();
  while (i < n) {
    while (i < n && (inExec[i] == ' ' || inExec[i] == '\t' || inExec[i] == '\n')) ++i;
    if (i == n) break;
    std::string argument;
    bool quoted = false;
    while (i < n && inExec[i] != ' ' && inExec[i] != '\t' && inExec[i] != '\n') {
      if (inExec[i] != '"') {
        argument += inExec[i++];
        continue;
      }
      // Inside double quotes a backslash escapes " ` $ and itself; nothing else is special.
      quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = inExec[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < n && (inExec[i] == '"' || inExec[i] == '`' || inExec[i] == '$' || inExec[i] == '\\')) {
          argument += inExec[i++];
          continue;
        }
        argument += c;
      }
      if (!closed) {
        outError = "unbalanced quotes in the Exec line";
        return false;
      }
    }
    outArguments.push_back(argument);
    outQuoted.push_back(quoted);
  }
  if (outArguments.empty()) {
    outError = "the Exec line is empty";
    return false;
  }
  return true;
}

ExecCommands ExpandExecLine(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls) {
  ExecCommands result;
  std::vector<std::string> arguments;
  std::vector<bool> quoted;
  if (!SplitExecLine(inEntry.exec, arguments, quoted, result.error)) return result;

  bool perItem = false;  // %f or %u: the program takes one item per run
  for (size_t a = 0; a < arguments.size(); ++a) {
    if (quoted[a]) continue;
    const std::string& argument = arguments[a];
    for (size_t i = 0; i + 1 < argument.size(); ++i) {
      if (argument[i] != '%') continue;
      char code = argument[i + 1];
      if (code == 'f' || code == 'u') perItem = true;
      ++i;
    }
  }

  std::vector<std::string> files;
  std::vector<std::string> urls;
  for (const std::string& item : inFilesOrUrls) {
    if (std::string file = AsFile(item); !file.empty()) files.push_back(file);
    urls.push_back(AsUrl(item));
  }

  // Each run: its files and URLs. Without %f/%u all items go to one run.
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> runs;
  if (perItem && inFilesOrUrls.size() > 1) {
    for (const std::string& item : inFilesOrUrls) {
      std::vector<std::string> oneFile;
      if (std::string file = AsFile(item); !file.empty()) oneFile.push_back(file);
      runs.push_back({oneFile, {AsUrl(item)}});
    }
  } else {
    runs.push_back({files, urls});
  }

  for (auto& [runFiles, runUrls] : runs) {
    Expander expander{inEntry, runFiles, runUrls, {}};
    std::vector<std::string> command;
    for (size_t a = 0; a < arguments.size(); ++a) {
      // Field codes inside quotes are left as written: expanding a file name into a quoted
      // argument (sh -c "... %f") would let the name become code.
      if (quoted[a]) {
        command.push_back(arguments[a]);
        continue;
      }
      if (!expander.Expand(arguments[a], command)) {
        result.error = expander.error;
        return result;
      }
    }
    if (command.empty()) {
      result.error = "the Exec line names no program";
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  result.ok = true;
  return result;
}

LaunchResult LaunchExecLine(const DesktopEntry& inEntry, const std::vector<std::string>& inFilesOrUrls,
                            const CommandStarter& inStart) {
  LaunchResult result;
  ExecCommands commands = ExpandExecLine(inEntry, inFilesOrUrls);
  if (!commands.ok) {
    result.error = inEntry.id + ": " + commands.error;
    return result;
  }
  for (const auto& command : commands.commands) {
    std::string error;
    if (auto process = inStart(command, error))
      result.processes.push_back(*process);
    else
      result.error = inEntry.id + ": " + error;
  }
  result.ok = !result.processes.empty();
  return result;
}

}  // namespace qvdesktop
