#include "desktop/ApplicationMatcher.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "desktop/ExecLine.h"

namespace qvdesktop {

namespace {

std::string Lower(std::string inText) {
  std::transform(inText.begin(), inText.end(), inText.begin(), [](unsigned char c) { return std::tolower(c); });
  return inText;
}

std::string BaseName(const std::string& inPath) {
  size_t slash = inPath.rfind('/');
  return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

// "org.example.Editor.desktop" -> "org.example.editor" and "editor".
void IdNames(const std::string& inId, std::string& outWhole, std::string& outLast) {
  std::string base = inId;
  if (base.size() > 8 && base.ends_with(".desktop")) base.resize(base.size() - 8);
  outWhole = Lower(base);
  size_t dot = outWhole.rfind('.');
  outLast = dot == std::string::npos ? outWhole : outWhole.substr(dot + 1);
}

// Of several candidates, an entry meant to be shown beats a hidden helper entry.
std::optional<DesktopEntry> Best(const std::vector<const DesktopEntry*>& inCandidates) {
  if (inCandidates.empty()) return std::nullopt;
  for (const DesktopEntry* entry : inCandidates)
    if (!entry->noDisplay) return *entry;
  return *inCandidates.front();
}

}  // namespace

std::string EntryProgram(const DesktopEntry& inEntry) {
  if (!inEntry.tryExec.empty()) return inEntry.tryExec;
  std::vector<std::string> arguments;
  std::vector<bool> quoted;
  std::string error;
  if (!SplitExecLine(inEntry.exec, arguments, quoted, error)) return {};
  return arguments.front();
}

std::optional<DesktopEntry> MatchDesktopEntry(const std::vector<DesktopEntry>& inEntries,
                                              const std::string& inClassName, const std::string& inInstanceName,
                                              const std::string& inExecutable,
                                              const std::function<std::string(const std::string&)>& inResolveProgram) {
  std::vector<const DesktopEntry*> candidates;
  auto collect = [&](auto&& inMatches) {
    candidates.clear();
    for (const DesktopEntry& entry : inEntries)
      if (inMatches(entry)) candidates.push_back(&entry);
    return Best(candidates);
  };

  if (!inClassName.empty() || !inInstanceName.empty()) {
    if (auto found = collect([&](const DesktopEntry& e) {
          return !e.startupWMClass.empty() &&
                 (e.startupWMClass == inClassName || e.startupWMClass == inInstanceName);
        }))
      return found;
    const std::string className = Lower(inClassName);
    const std::string instanceName = Lower(inInstanceName);
    if (auto found = collect([&](const DesktopEntry& e) {
          std::string whole, last;
          IdNames(e.id, whole, last);
          for (const std::string& name : {className, instanceName})
            if (!name.empty() && (name == whole || name == last)) return true;
          return false;
        }))
      return found;
  }

  if (!inExecutable.empty()) {
    return collect([&](const DesktopEntry& e) {
      std::string program = EntryProgram(e);
      if (program.empty()) return false;
      std::string resolved = inResolveProgram(program);
      if (!resolved.empty() && resolved == inExecutable) return true;
      return program.find('/') == std::string::npos && program == BaseName(inExecutable);
    });
  }
  return std::nullopt;
}

}  // namespace qvdesktop
