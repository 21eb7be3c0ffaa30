#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "Carbon/Files.h"
#include "Carbon/internal/FileErrors.h"
#include "Carbon/internal/FileReferences.h"
#include "Carbon/internal/Trash.h"
#include "Carbon/internal/UserFolders.h"

namespace qvcarbon {

namespace {

constexpr int kMaxTrashNames = 10000;

// An own folder, made with mode 0700 when asked for and missing.
OSErr OwnFolder(const std::string& path, bool create) {
  if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return FileErrorFromErrno(errno);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return FileErrorFromErrno(errno);
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() ? OSErr(noErr) : OSErr(permErr);
}

OSErr PrepareTrash(const std::string& trash, bool create) {
  OSErr err = OwnFolder(trash, create);
  if (err == noErr) err = OwnFolder(trash + "/files", create);
  if (err == noErr) err = OwnFolder(trash + "/info", create);
  return err;
}

// The highest folder above the path that is still on the same device.
std::string TopDirectory(const std::string& pathOnDevice, UInt64 device) {
  std::string top = pathOnDevice;
  struct stat st;
  if (lstat(top.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) top = ParentPath(top);
  while (top != "/") {
    const std::string parent = ParentPath(top);
    if (lstat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
    top = parent;
  }
  return top;
}

OSErr VolumeTrash(UInt64 device, const std::string& pathOnDevice, bool create, TrashPlace* outPlace) {
  const std::string top = TopDirectory(pathOnDevice, device);
  const std::string uid = std::to_string(getuid());
  const std::string shared = JoinPath(top, ".Trash");
  struct stat st;
  // The administrator's shared Trash counts only when it is a real, sticky folder.
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
    const std::string mine = shared + "/" + uid;
    if (PrepareTrash(mine, create) == noErr) {
      *outPlace = {mine, top};
      return noErr;
    }
  }
  const std::string own = JoinPath(top, ".Trash-" + uid);
  const OSErr err = PrepareTrash(own, create);
  if (err == noErr) *outPlace = {own, top};
  return err;
}

// The Path key: percent-encoded bytes, "/" kept.
std::string EncodeTrashPath(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// "Notes.txt", then "Notes.2.txt", "Notes.3.txt" and so on; a leading dot starts no extension.
std::string TrashName(const std::string& name, int n) {
  if (n == 0) return name;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + "." + std::to_string(n + 1);
  return name.substr(0, dot) + "." + std::to_string(n + 1) + name.substr(dot);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// The record of an item trashed from `path`: where the Trash belongs to the volume, the path
// is kept relative to the volume's top.
std::string TrashRecord(const TrashPlace& place, const std::string& path) {
  std::string recorded = path;
  if (!place.topDir.empty() && place.topDir != "/") recorded = path.substr(place.topDir.size() + 1);
  else if (place.topDir == "/") recorded = path.substr(1);
  return "[Trash Info]\nPath=" + EncodeTrashPath(recorded) + "\nDeletionDate=" + LocalTimeStamp() + "\n";
}

// Takes `candidate` in the Trash: its record is made first and exclusively, as that is what
// reserves a name; then `putItem` brings the item to files/ (false, with errno, when it cannot).
// dupFNErr when the name is taken; every failure takes the record back.
OSErr ReserveTrashName(const TrashPlace& place, const std::string& candidate, const std::string& record,
                       const std::function<bool(const std::string& inTrashed)>& putItem) {
  const std::string info = place.trash + "/info/" + candidate + ".trashinfo";
  const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? OSErr(dupFNErr) : FileErrorFromErrno(errno);
  const bool written = WriteAll(fd, record);
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  const int closeError = errno;
  const bool put = written && closed && putItem(place.trash + "/files/" + candidate);
  if (put) return noErr;
  const int error = !written ? writeError : !closed ? closeError : errno;
  unlink(info.c_str());
  return error == EEXIST ? OSErr(dupFNErr) : FileErrorFromErrno(error);
}

}  // namespace

OSErr FindTrash(UInt64 inDevice, const std::string& inPathOnDevice, bool inCreate, TrashPlace* outPlace) {
  const std::string home = DataHomeFolder() + "/Trash";
  struct stat st;
  NearestExistingPath(home, &st);
  if (st.st_dev == inDevice) {
    OSErr err = inCreate ? CreateFolders(DataHomeFolder()) : OSErr(noErr);
    if (err == noErr) err = PrepareTrash(home, inCreate);
    if (err == noErr) *outPlace = {home, std::string()};
    return err;
  }
  return VolumeTrash(inDevice, inPathOnDevice, inCreate, outPlace);
}

}  // namespace qvcarbon

OSStatus FSMoveObjectToTrashSync(const FSRef* source, FSRef* target, OptionBits) {
  std::string path;
  struct stat st;
  OSErr err = qvcarbon::PathOfRef(source, &path, &st);
  if (err != noErr) return err;
  if (path == "/") return paramErr;
  qvcarbon::TrashPlace place;
  if ((err = qvcarbon::FindTrash(st.st_dev, path, true, &place)) != noErr) return err;
  if (path == place.trash || path.rfind(place.trash + "/", 0) == 0) return paramErr;  // already in the Trash

  const std::string record = qvcarbon::TrashRecord(place, path);
  const std::string name = qvcarbon::LastComponent(path);
  for (int n = 0; n < qvcarbon::kMaxTrashNames; ++n) {
    const std::string candidate = qvcarbon::TrashName(name, n);
    err = qvcarbon::ReserveTrashName(place, candidate, record, [&](const std::string& trashed) {
      // rename() would replace what is there.
      struct stat existing;
      if (lstat(trashed.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
      }
      return rename(path.c_str(), trashed.c_str()) == 0;
    });
    if (err == dupFNErr) continue;
    if (err != noErr) return err;
    return target ? qvcarbon::MakeRefForPath(place.trash + "/files/" + candidate, target) : OSErr(noErr);
  }
  return dupFNErr;
}

OSStatus FSCreateFileInTrashUnicode(const FSRef* item, UniCharCount nameLength, const UniChar* name, FSRef* newRef) {
  std::string path, candidate;
  struct stat st;
  OSErr err = qvcarbon::PathOfRef(item, &path, &st);
  if (err == noErr) err = qvcarbon::ComponentFromName(nameLength, name, &candidate);
  if (err != noErr) return err;
  if (path == "/") return paramErr;
  qvcarbon::TrashPlace place;
  if (qvcarbon::FindTrash(st.st_dev, path, true, &place) != noErr) {
    // No Trash for the item's volume: its own folder stands in, as for other folders by volume.
    FSRef parent;
    if ((err = qvcarbon::MakeRefForPath(qvcarbon::ParentPath(path), &parent)) != noErr) return err;
    return FSCreateFileUnicode(&parent, nameLength, name, kFSCatInfoNone, nullptr, newRef);
  }
  const auto createEmpty = [](const std::string& trashed) {
    const int fd = open(trashed.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 && close(fd) == 0;
  };
  err = qvcarbon::ReserveTrashName(place, candidate, qvcarbon::TrashRecord(place, path), createEmpty);
  if (err != noErr || !newRef) return err;
  return qvcarbon::MakeRefForPath(place.trash + "/files/" + candidate, newRef);
}
