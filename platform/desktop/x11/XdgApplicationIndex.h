// The desktop entries of the XDG application directories ($XDG_DATA_HOME/applications first,
// then each of $XDG_DATA_DIRS), read again when a directory changes.
#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "desktop/Desktop.h"

class QFileSystemWatcher;
class QTimer;

namespace qvdesktop::x11 {

class XdgApplicationIndex : public QObject, public ApplicationIndex {
 public:
  XdgApplicationIndex();
  ~XdgApplicationIndex() override;

  std::vector<DesktopEntry> Entries() override;
  std::optional<DesktopEntry> Entry(const std::string& inId) override;
  std::optional<DesktopEntry> EntryForProgram(const std::string& inClassName, const std::string& inInstanceName,
                                              const std::string& inExecutable) override;
  Subscription Observe(std::function<void()> inChanged) override { return mObservers.Add(std::move(inChanged)); }

  // The application directories, most important first.
  static std::vector<std::string> ApplicationDirectories();

 private:
  void Refresh();
  void Rescan();
  void Watch();
  std::string ResolveProgram(const std::string& inProgram);

  bool mStale = true;
  std::vector<DesktopEntry> mEntries;  // by id
  std::map<std::string, std::string> mResolved;
  std::unique_ptr<QFileSystemWatcher> mWatcher;
  std::unique_ptr<QTimer> mSettle;
  ObserverList<> mObservers;
};

}  // namespace qvdesktop::x11
