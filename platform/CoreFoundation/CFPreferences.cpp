// The preferences store: each domain file's values as last read, re-read when its stamp
// changes, and changes written through at once under the domain's lock.
#include "CoreFoundation/CFPreferences.h"

#include "CoreFoundation/OwnFolders.h"
#include "CoreFoundation/XdgBaseDirectories.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFPropertyList.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/PreferencesFile.h"

const CFStringRef kCFPreferencesCurrentApplication = CFSTR("kCFPreferencesCurrentApplication");

namespace {

using qvcf::OwnedRef;
namespace prefs = qvcf::prefs;

struct Domain {
  std::string path;
  std::string folder;
  bool loaded = false;  // values and stamp describe the file
  prefs::FileStamp stamp;
  OwnedRef values;   // CFDictionaryRef, never NULL once looked at
  OwnedRef pending;  // CFMutableDictionaryRef of changes not yet on disk (kCFNull removes), or NULL
  bool refused = false;
  std::string lastProblem;
};

void ReportToStandardError(CFStringRef message) {
  const std::string line = "Quorvane preferences: " + qvcf::UTF8(message) + "\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// A domain asked for recently, with the environment its path was worked out in: settings are
// read often, and finding an unchanged domain then costs one stat and nothing else.
struct ResolvedDomain {
  OwnedRef applicationID;
  std::string configHome;
  std::string home;
  Domain* domain;
};

// What is known of a folder of domain files. Once refused, every domain in it reads as empty
// and nothing is written there for the rest of the run.
enum class FolderTrust { kUnchecked, kSwept, kRefused };

struct Store {
  std::mutex mutex;
  std::unordered_map<std::string, Domain> domains;  // by file path; entries are never removed
  std::unordered_map<std::string, FolderTrust> folders;
  std::vector<ResolvedDomain> recent;
  QVPreferencesProblemReporter reporter = ReportToStandardError;
};

Store& TheStore() {
  static Store store;
  return store;
}

// The store's lock for one call. Problems are collected while it is held and reported after
// it is released, so that a reporter that logs (and so reads "Debug") cannot deadlock.
class StoreSession {
 public:
  StoreSession() : mLock(TheStore().mutex) {}
  ~StoreSession() {
    const QVPreferencesProblemReporter reporter = TheStore().reporter;
    mLock.unlock();
    for (const std::string& problem : mProblems) {
      OwnedRef message(qvcf::CreateStringFromUTF8(problem));
      reporter(static_cast<CFStringRef>(message.get()));
    }
  }
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  // NULL when the domain has no file (no name, a name that is a path, no home folder).
  Domain* Find(CFStringRef applicationID);

  // Each problem once, until the domain is healthy again.
  void Report(Domain& domain, std::string problem) {
    if (problem == domain.lastProblem) return;
    domain.lastProblem = problem;
    Report(std::move(problem));
  }
  void Report(std::string problem) { mProblems.push_back(std::move(problem)); }

 private:
  std::unique_lock<std::mutex> mLock;
  std::vector<std::string> mProblems;
};

std::string FolderPath() {
  const std::string config = qvcf::XdgConfigHome();
  return config.empty() ? std::string() : config + "/Quorvane";
}

bool DomainPath(CFStringRef applicationID, std::string& outPath) {
  CFStringRef domain = applicationID;
  if (CFEqual(domain, kCFPreferencesCurrentApplication)) {
    CFBundleRef bundle = CFBundleGetMainBundle();
    domain = bundle ? CFBundleGetIdentifier(bundle) : nullptr;
  }
  if (!domain || CFGetTypeID(domain) != CFStringGetTypeID()) return false;
  const std::string name = qvcf::UTF8(domain);
  // A domain is a name, never a path.
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
    return false;
  const std::string folder = FolderPath();
  if (folder.empty()) return false;
  outPath = folder + "/" + name + ".plist";
  return true;
}

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

Domain* StoreSession::Find(CFStringRef applicationID) {
  if (!applicationID || CFGetTypeID(applicationID) != CFStringGetTypeID()) return nullptr;
  Store& store = TheStore();
  const char* configHome = Environment("XDG_CONFIG_HOME");
  const char* home = Environment("HOME");
  for (const ResolvedDomain& resolved : store.recent) {
    if (resolved.configHome == configHome && resolved.home == home &&
        CFEqual(resolved.applicationID.get(), applicationID))
      return resolved.domain;
  }
  std::string path;
  if (!DomainPath(applicationID, path)) return nullptr;
  Domain& domain = store.domains[path];
  domain.path = path;
  domain.folder = path.substr(0, path.rfind('/'));
  constexpr size_t kRecentDomains = 8;
  if (store.recent.size() == kRecentDomains) store.recent.erase(store.recent.begin());
  OwnedRef id(CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(applicationID)));
  store.recent.push_back(ResolvedDomain{std::move(id), configHome, home, &domain});
  return &domain;
}

CFDictionaryRef CreateEmptyDictionary() {
  return CFDictionaryCreate(kCFAllocatorDefault, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                            &kCFTypeDictionaryValueCallBacks);
}

// False when the domain's folder may not be used: another user's (reported once), or, for a
// write, one that cannot be made. It is looked at again before each read and write of the
// file, since it may have been replaced; the first time it is found fit, the temporaries of
// writers that crashed are swept from it.
bool MayUseFolder(StoreSession& session, Domain& domain, bool forWriting) {
  FolderTrust& trust = TheStore().folders[domain.folder];
  if (trust == FolderTrust::kRefused) return false;
  qvcf::OwnFolder folder = qvcf::OpenOwnFolder(domain.folder, forWriting);
  switch (folder.status) {
    case qvcf::OwnFolderStatus::kOpen:
      if (trust == FolderTrust::kUnchecked) prefs::SweepTemporaries(folder.descriptor);
      trust = FolderTrust::kSwept;
      close(folder.descriptor);
      return true;
    case qvcf::OwnFolderStatus::kRefused:
      trust = FolderTrust::kRefused;
      if (folder.firstRefusal)
        session.Report(folder.problem + "; the settings kept there read as missing and are not saved");
      return false;
    case qvcf::OwnFolderStatus::kMissing: return true;  // nothing to read in it
    case qvcf::OwnFolderStatus::kFailed:
      if (!forWriting) return true;  // reading the file will tell
      session.Report(domain, folder.problem);
      return false;
  }
  return false;
}

void Load(StoreSession& session, Domain& domain) {
  if (!MayUseFolder(session, domain, false)) {
    domain.values.reset(CreateEmptyDictionary());
    domain.loaded = prefs::StampFile(domain.path, domain.stamp);
    return;
  }
  const std::string& path = domain.path;
  prefs::DomainContents contents = prefs::ReadDomainFile(path);
  domain.stamp = contents.stamp;
  domain.loaded = contents.outcome != prefs::ReadOutcome::kFailed;
  if (contents.outcome == prefs::ReadOutcome::kRead) {
    domain.values = std::move(contents.values);
    domain.lastProblem.clear();
    return;
  }
  domain.values.reset(CreateEmptyDictionary());
  switch (contents.outcome) {
    case prefs::ReadOutcome::kUnreadable:
      session.Report(domain, contents.problem + "; its settings read as missing until it is replaced");
      break;
    case prefs::ReadOutcome::kFailed:
      session.Report(domain, contents.problem + "; its settings read as missing");
      break;
    default:
      domain.lastProblem.clear();
      break;
  }
}

// One stat when the file is as it was read.
void Refresh(StoreSession& session, Domain& domain) {
  if (domain.loaded) {
    prefs::FileStamp now;
    if (prefs::StampFile(domain.path, now) && now == domain.stamp) return;
  }
  Load(session, domain);
}

void ApplyChange(const void* key, const void* value, void* context) {
  auto* values = static_cast<CFMutableDictionaryRef>(context);
  if (value == kCFNull)
    CFDictionaryRemoveValue(values, key);
  else
    CFDictionarySetValue(values, key, value);
}

// Writes the waiting changes into the file as it is now on disk.
bool Flush(StoreSession& session, Domain& domain) {
  if (!domain.pending) return true;
  if (!MayUseFolder(session, domain, true)) return false;
  const std::string& path = domain.path;
  prefs::DomainFileLock lock(path);
  if (!lock.IsHeld()) {
    session.Report(domain, "cannot lock " + path + ".lock");
    return false;
  }
  prefs::DomainContents contents = prefs::ReadDomainFile(path);
  if (contents.outcome == prefs::ReadOutcome::kFailed) {
    // Writing now would drop every key of the file this process cannot see.
    session.Report(domain, contents.problem + "; changes are kept until it can be read");
    return false;
  }
  OwnedRef merged(contents.outcome == prefs::ReadOutcome::kRead
                      ? CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0,
                                                      static_cast<CFDictionaryRef>(contents.values.get()))
                      : CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                  &kCFTypeDictionaryValueCallBacks));
  auto* values = static_cast<CFMutableDictionaryRef>(const_cast<void*>(merged.get()));
  CFDictionaryApplyFunction(static_cast<CFDictionaryRef>(domain.pending.get()), ApplyChange, values);

  std::string problem;
  if (contents.outcome == prefs::ReadOutcome::kUnreadable) {
    std::string asidePath;
    if (!prefs::KeepUnreadableFile(path, asidePath, problem)) {
      session.Report(domain, problem + "; it is not replaced");
      return false;
    }
    session.Report(domain, "the unreadable " + path + " is kept as " + asidePath);
  }
  if (!prefs::ReplaceDomainFile(path, values, problem)) {
    session.Report(domain, problem);
    domain.loaded = false;  // the file may or may not have been replaced
    return false;
  }
  domain.values.reset(CFDictionaryCreateCopy(kCFAllocatorDefault, values));
  domain.pending.reset();
  domain.lastProblem.clear();
  // Still under the lock: the file on disk is the one just written.
  domain.loaded = prefs::StampFile(path, domain.stamp);
  return true;
}

}  // namespace

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
  if (!key) return nullptr;
  StoreSession session;
  Domain* found = session.Find(applicationID);
  if (!found) return nullptr;
  Domain& domain = *found;
  if (!domain.values) Load(session, domain);
  const void* value = nullptr;
  if (!domain.pending || !CFDictionaryGetValueIfPresent(static_cast<CFDictionaryRef>(domain.pending.get()), key, &value))
    value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(domain.values.get()), key);
  if (!value || value == kCFNull) return nullptr;
  return CFRetain(value);
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  if (!key || CFGetTypeID(key) != CFStringGetTypeID()) return;
  StoreSession session;
  Domain* found = session.Find(applicationID);
  if (!found) return;
  Domain& domain = *found;
  if (!domain.values) Load(session, domain);
  if (value && !CFPropertyListIsValid(value, kCFPropertyListXMLFormat_v1_0)) {
    domain.refused = true;
    session.Report(domain, "a value for \"" + qvcf::UTF8(key) + "\" in " + domain.path + " is no property list; not stored");
    return;
  }
  // A copy, so that a caller changing its own object later changes nothing here.
  OwnedRef stored(value ? CFPropertyListCreateDeepCopy(kCFAllocatorDefault, value, kCFPropertyListImmutable)
                        : CFRetain(kCFNull));
  if (!domain.pending)
    domain.pending.reset(CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFCopyStringDictionaryKeyCallBacks,
                                                   &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(const_cast<void*>(domain.pending.get())), key,
                       stored.get());
  Flush(session, domain);
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  StoreSession session;
  Domain* found = session.Find(applicationID);
  if (!found) return false;
  Domain& domain = *found;
  bool synchronised = !domain.refused;
  domain.refused = false;
  if (domain.pending)
    synchronised = Flush(session, domain) && synchronised;
  else
    Refresh(session, domain);
  return synchronised;
}

void QVPreferencesSetProblemReporter(QVPreferencesProblemReporter reporter) {
  std::lock_guard<std::mutex> lock(TheStore().mutex);
  TheStore().reporter = reporter ? reporter : ReportToStandardError;
}
