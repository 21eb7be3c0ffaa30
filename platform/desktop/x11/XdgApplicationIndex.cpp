#include "desktop/x11/XdgApplicationIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>
#include <set>

#include "desktop/ApplicationMatcher.h"
#include "Linux/WholeFileRead.h"
#include "desktop/DesktopEntryFile.h"

namespace qvdesktop::x11 {

namespace {

// Several change signals come for one install; they are answered once.
constexpr int kSettleMs = 100;

std::string Environment(const char* inName, const std::string& inDefault) {
  const char* value = std::getenv(inName);
  return value && *value ? std::string(value) : inDefault;
}

bool TryExecFound(const DesktopEntry& inEntry) {
  if (inEntry.tryExec.empty()) return true;
  if (inEntry.tryExec.front() == '/') return QFileInfo(QString::fromStdString(inEntry.tryExec)).isExecutable();
  return !QStandardPaths::findExecutable(QString::fromStdString(inEntry.tryExec)).isEmpty();
}

}  // namespace

std::vector<std::string> XdgApplicationIndex::ApplicationDirectories() {
  std::vector<std::string> dirs;
  dirs.push_back(Environment("XDG_DATA_HOME", QDir::homePath().toStdString() + "/.local/share") + "/applications");
  QString dataDirs = QString::fromStdString(Environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
  for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts)) dirs.push_back(dir.toStdString() + "/applications");
  return dirs;
}

XdgApplicationIndex::XdgApplicationIndex() {
  mWatcher = std::make_unique<QFileSystemWatcher>();
  mSettle = std::make_unique<QTimer>();
  mSettle->setSingleShot(true);
  mSettle->setInterval(kSettleMs);
  auto changed = [this] { mSettle->start(); };
  connect(mWatcher.get(), &QFileSystemWatcher::directoryChanged, this, changed);
  connect(mWatcher.get(), &QFileSystemWatcher::fileChanged, this, changed);
  connect(mSettle.get(), &QTimer::timeout, this, [this] {
    mStale = true;
    Watch();
    mObservers.Notify();
  });
  Watch();
}

XdgApplicationIndex::~XdgApplicationIndex() = default;

// The application directories with their subdirectories, and each directory's parent so that an
// applications directory created later is noticed too. The user's own entries are watched one by
// one as well, because editors save them in place; packages replace files, which the directory
// shows.
void XdgApplicationIndex::Watch() {
  QStringList paths;
  bool userDirectory = true;
  for (const std::string& dir : ApplicationDirectories()) {
    QString root = QString::fromStdString(dir);
    QString parent = QFileInfo(root).path();
    if (QFileInfo(parent).isDir()) paths << parent;
    if (QFileInfo(root).isDir()) {
      paths << root;
      QDirIterator subdirs(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
      while (subdirs.hasNext()) paths << subdirs.next();
      if (userDirectory) {
        QDirIterator files(root, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) paths << files.next();
      }
    }
    userDirectory = false;
  }
  QStringList watched = mWatcher->directories() + mWatcher->files();
  QStringList missing;
  for (const QString& path : paths)
    if (!watched.contains(path) && !missing.contains(path)) missing << path;
  if (!missing.isEmpty()) mWatcher->addPaths(missing);
}

void XdgApplicationIndex::Refresh() {
  if (mStale) Rescan();
}

void XdgApplicationIndex::Rescan() {
  mStale = false;
  mEntries.clear();
  mResolved.clear();
  const std::vector<std::string> locales = LocaleKeysFromEnvironment();
  std::set<std::string> seen;  // ids decided by a more important directory
  for (const std::string& dir : ApplicationDirectories()) {
    QString root = QString::fromStdString(dir);
    QDirIterator files(root, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
    std::vector<std::pair<std::string, std::string>> found;  // id, path
    while (files.hasNext()) {
      QString path = files.next();
      std::string id = QDir(root).relativeFilePath(path).replace('/', '-').toStdString();
      found.emplace_back(id, path.toStdString());
    }
    std::sort(found.begin(), found.end());
    for (const auto& [id, path] : found) {
      if (!seen.insert(id).second) continue;
      const qvlinux::WholeFile file = qvlinux::ReadWholeFile(path);
      if (file.status != qvlinux::WholeFileStatus::kRead) continue;
      auto parsed = ParseDesktopEntry(file.bytes, id, path, locales);
      if (!parsed || parsed->hidden) continue;  // a hidden entry hides the same id further down too
      if (parsed->entry.type != "Application" || parsed->entry.exec.empty()) continue;
      if (!TryExecFound(parsed->entry)) continue;
      mEntries.push_back(std::move(parsed->entry));
    }
  }
  std::sort(mEntries.begin(), mEntries.end(), [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
}

std::vector<DesktopEntry> XdgApplicationIndex::Entries() {
  Refresh();
  return mEntries;
}

std::optional<DesktopEntry> XdgApplicationIndex::Entry(const std::string& inId) {
  Refresh();
  auto found = std::lower_bound(mEntries.begin(), mEntries.end(), inId,
                                [](const DesktopEntry& e, const std::string& id) { return e.id < id; });
  if (found == mEntries.end() || found->id != inId) return std::nullopt;
  return *found;
}

std::string XdgApplicationIndex::ResolveProgram(const std::string& inProgram) {
  auto cached = mResolved.find(inProgram);
  if (cached != mResolved.end()) return cached->second;
  QString program = QString::fromStdString(inProgram);
  QString path = program.startsWith('/') ? program : QStandardPaths::findExecutable(program);
  std::string resolved = path.isEmpty() ? std::string() : QFileInfo(path).canonicalFilePath().toStdString();
  mResolved.emplace(inProgram, resolved);
  return resolved;
}

std::optional<DesktopEntry> XdgApplicationIndex::EntryForProgram(const std::string& inClassName,
                                                                 const std::string& inInstanceName,
                                                                 const std::string& inExecutable) {
  Refresh();
  return MatchDesktopEntry(mEntries, inClassName, inInstanceName, inExecutable,
                           [this](const std::string& program) { return ResolveProgram(program); });
}

}  // namespace qvdesktop::x11
