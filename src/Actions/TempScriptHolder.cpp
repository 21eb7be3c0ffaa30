#include "Actions/TempScriptHolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Carbon/DisplayNames.h"
#include "Carbon/Folders.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "XCAF/XException.h"

namespace {

std::string PathOf(const FSRef& inRef) {
  std::vector<UInt8> path(4096);
  if (FSRefMakePath(&inRef, path.data(), static_cast<UInt32>(path.size())) != noErr) return {};
  return reinterpret_cast<const char*>(path.data());
}

std::string ScriptBytes(CFStringRef inText) {
  QString text = QStringFromCFString(inText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text.toStdString();
}

bool WriteAll(int inFile, const std::string& inBytes) {
  size_t written = 0;
  while (written < inBytes.size()) {
    const ssize_t n = write(inFile, inBytes.data() + written, inBytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

TempScriptHolder::TempScriptHolder(const FSRef& inFile)
    : mRef(inFile), mPath(PathOf(inFile)), mIsUserFile(true), mTemporary(false) {}

TempScriptHolder::TempScriptHolder(CFStringRef inText) : mRef(), mIsUserFile(false), mTemporary(false) {
  FSRef folder;
  XThrowIfError(FSFindFolder(kOnAppropriateDisk, kTemporaryItemsFolderType, true, &folder));
  const std::string folderPath = PathOf(folder);
  XThrowIfNot(!folderPath.empty());
  CFCS uuid(CreateUUIDString());
  const std::string path = folderPath + "/Zembrix-Script-" + QStringFromCFString(uuid.Get()).toStdString();
  // Executable by the user alone: a text that starts with #! names its own interpreter.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (file < 0) XThrow(CFSTR("TempScriptHolder could not create the script file"), errno);
  mPath = path;
  mTemporary = true;
  const bool written = fchmod(file, 0700) == 0 && WriteAll(file, ScriptBytes(inText));
  const bool closed = close(file) == 0;
  if (!written || !closed) {
    unlink(mPath.c_str());
    XThrow(CFSTR("TempScriptHolder could not write the script file"), -36);
  }
  FSPathMakeRef(reinterpret_cast<const UInt8*>(mPath.c_str()), &mRef, NULL);
}

TempScriptHolder::~TempScriptHolder() {
  if (mTemporary && !mPath.empty()) unlink(mPath.c_str());
}

CFStringRef TempScriptHolder::CopyPath() const { return CFStringCreateWithQString(QString::fromStdString(mPath)); }

CFStringRef TempScriptHolder::CopyDisplayName() const {
  if (!mIsUserFile) return NULL;
  CFStringRef name = NULL;
  if (LSCopyDisplayNameForRef(&mRef, &name) == noErr && name) return name;
  return CFStringCreateWithQString(QString::fromStdString(mPath.substr(mPath.rfind('/') + 1)));
}
