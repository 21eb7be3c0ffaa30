#include "Actions/TempScriptHolder.h"

#include <unistd.h>

#include <vector>

#include "Actions/PrivateTemporaryFile.h"
#include "Carbon/DisplayNames.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"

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

}  // namespace

TempScriptHolder::TempScriptHolder(const FSRef& inFile)
    : mRef(inFile), mPath(PathOf(inFile)), mIsUserFile(true), mTemporary(false) {}

TempScriptHolder::TempScriptHolder(CFStringRef inText) : mRef(), mIsUserFile(false), mTemporary(true) {
  const std::string bytes = ScriptBytes(inText);
  // Executable by the user alone: a text that starts with #! names its own interpreter.
  mPath = CreatePrivateTemporaryFile("Zembrix-Script-", "", 0700, bytes);
  mTextNamesInterpreter = bytes.rfind("#!", 0) == 0;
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
