#include "XCAF/XApplicationIdentifier.h"

#include <QHash>
#include <QString>

#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CFURL.h"
#include "Carbon/DisplayNames.h"
#include "Carbon/LaunchServices.h"
#include "Carbon/OSTypes.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"
#include "XCAF/XRunningApplicationsList.h"

namespace {

const CFStringRef kNameKey = CFSTR("Name");
const CFStringRef kBundleIdentifierKey = CFSTR("BundleIdentifier");
const CFStringRef kCreatorKey = CFSTR("Creator");
const CFStringRef kFileTypeKey = CFSTR("FileType");
const CFStringRef kAliasKey = CFSTR("Alias");
const CFStringRef kNewFileKey = CFSTR("NewFile");

constexpr OSType kUnknownCode = MakeOSType("????");

bool IsRealCode(OSType inCode) { return inCode != 0 && inCode != kUnknownCode; }

CFStringRef CopyOrNull(CFStringRef inString) {
  return inString ? CFStringCreateCopy(kCFAllocatorDefault, inString) : NULL;
}

void ReleaseAndClear(CFStringRef& ioString) {
  if (ioString) CFRelease(ioString);
  ioString = NULL;
}

// The file's POSIX path; NULL when it has none.
CFStringRef CopyPathOfFile(const FSRef& inFile) {
  CFContainer<CFURLRef> url(CreateURLFromFSRef(&inFile));
  return url.IsValid() ? CFURLCopyFileSystemPath(url.Get(), kCFURLPOSIXPathStyle) : NULL;
}

}  // namespace

XApplicationIdentifier::XApplicationIdentifier()
    : mBundleIdentifier(NULL),
      mAppCreator(0),
      mAppFileType(0),
      mpIcon(NULL),
      mPSN{0, kNoProcess},
      mIsPSNInitialized(false),
      mName(NULL),
      mIsInitialized(false) {}

XApplicationIdentifier::XApplicationIdentifier(CFDictionaryRef inDictionary) : XApplicationIdentifier() {
  SetFromDictionary(inDictionary);
}

XApplicationIdentifier::XApplicationIdentifier(const FSRef& inRef) : XApplicationIdentifier() { SetFromFSRef(inRef); }

XApplicationIdentifier::XApplicationIdentifier(CFURLRef inFile) : XApplicationIdentifier() {
  FSRef ref;
  if (inFile && CFURLGetFSRef(inFile, &ref)) SetFromFSRef(ref);
}

XApplicationIdentifier::XApplicationIdentifier(CFStringRef inPath) : XApplicationIdentifier() {
  if (!inPath) return;
  CFContainer<CFURLRef> url(CreateURLWithFileSystemPath(inPath, kCFURLPOSIXPathStyle, false));
  FSRef ref;
  if (url.IsValid() && CFURLGetFSRef(url.Get(), &ref)) SetFromFSRef(ref);
}

XApplicationIdentifier::XApplicationIdentifier(const ProcessSerialNumber& inPSN, const FSRef* inFallback)
    : XApplicationIdentifier() {
  SetFromPSN(inPSN, inFallback);
}

XApplicationIdentifier::XApplicationIdentifier(const XApplicationIdentifier& inOther) : XApplicationIdentifier() {
  CopyFrom(inOther);
  mIsInitialized = inOther.mIsInitialized;
}

XApplicationIdentifier& XApplicationIdentifier::operator=(const XApplicationIdentifier& inOther) {
  if (this == &inOther) return *this;
  Clear();
  CopyFrom(inOther);
  // An identifier known only by its bundle identifier (its application not installed here)
  // stays initialised, as a copy made by the copy constructor does: an assigned copy must
  // equal its original.
  mIsInitialized = inOther.mIsInitialized || mAlias.IsResolvable();
  return *this;
}

XApplicationIdentifier::~XApplicationIdentifier() { Clear(); }

void XApplicationIdentifier::CopyFrom(const XApplicationIdentifier& inOther) {
  mBundleIdentifier = CopyOrNull(inOther.mBundleIdentifier);
  mName = CopyOrNull(inOther.mName);
  mAppCreator = inOther.mAppCreator;
  mAppFileType = inOther.mAppFileType;
  mPSN = inOther.mPSN;
  mIsPSNInitialized = inOther.mIsPSNInitialized;
  mAlias = inOther.mAlias;
  if (!mAlias.IsResolvable()) {
    FSRef found;
    if (LSFindApplicationForInfo(mAppCreator, mBundleIdentifier, NULL, &found, NULL) == noErr) mAlias.SetFSRef(found);
  }
}

void XApplicationIdentifier::Clear() {
  ReleaseAndClear(mBundleIdentifier);
  ReleaseAndClear(mName);
  mAppCreator = 0;
  mAppFileType = 0;
  mAlias.Clear();
  delete mpIcon;
  mpIcon = NULL;
  mIsPSNInitialized = false;
  mIsInitialized = false;
}

void XApplicationIdentifier::SetFromDictionary(CFDictionaryRef dictionary) {
  XThrowIfNot(dictionary && dictionary->IsCorrectTypeID());
  Clear();
  CFStringRef text;
  if (dictionary->Get(kNameKey, text)) mName = static_cast<CFStringRef>(CFRetain(text));
  if (dictionary->Get(kBundleIdentifierKey, text)) mBundleIdentifier = static_cast<CFStringRef>(CFRetain(text));
  UInt32 code;
  if (dictionary->Get(kCreatorKey, code)) mAppCreator = code;
  if (dictionary->Get(kFileTypeKey, code)) mAppFileType = code;
  mAlias.SetFromDictionary(dictionary, kAliasKey, kNewFileKey);

  if (mBundleIdentifier) {
    mIsInitialized = true;
  } else if (const FSRef* file = mAlias.GetFSRef()) {
    const FSRef found = *file;
    SetFromFSRef(found);
  }
}

CFMutableDictionaryRef XApplicationIdentifier::CreateDictionary() const {
  CFMutableDictionaryRef dictionary = CreateMutableDictionary(0);
  if (mName) dictionary->SetValue(kNameKey, mName);
  if (mBundleIdentifier) dictionary->SetValue(kBundleIdentifierKey, mBundleIdentifier);
  dictionary->SetValue(kCreatorKey, static_cast<SInt64>(mAppCreator));
  dictionary->SetValue(kFileTypeKey, static_cast<SInt64>(mAppFileType));
  if (mAlias.IsResolvable()) mAlias.AddToDictionary(dictionary, kAliasKey, kNewFileKey);
  return dictionary;
}

OSStatus XApplicationIdentifier::SetFromFSRef(const FSRef& inRef) {
  if (CFStringRef identifier = CopyApplicationBundleIdentifier(&inRef)) {
    ReleaseAndClear(mBundleIdentifier);
    mBundleIdentifier = identifier;
  }
  LSItemInfoRecord info;
  const OSStatus err = LSCopyItemInfoForRef(&inRef, kLSRequestTypeCreator, &info);
  if (err == noErr) {
    mAppFileType = info.filetype;
    mAppCreator = info.creator;
    mAlias.SetFSRef(inRef);
    ReleaseAndClear(mName);
    XAssertNoErr( LSCopyDisplayNameForRef( &inRef, &mName ) );
    mIsInitialized = true;
  }
  return err;
}

OSStatus XApplicationIdentifier::SetFromPSN(const ProcessSerialNumber& inPSN, const FSRef* inFallback) {
  mPSN = inPSN;
  mIsPSNInitialized = true;
  FSRef bundle;
  OSStatus err = GetProcessBundleLocation(&inPSN, &bundle);
  if (err != noErr && inFallback) {
    bundle = *inFallback;
    err = noErr;
  }
  return err == noErr ? SetFromFSRef(bundle) : err;
}

XApplicationIdentifier XApplicationIdentifier::GetCurrentApplication() {
  ProcessSerialNumber psn = {0, kNoProcess};
  XAssertNoErr( GetCurrentProcess( &psn ) );
  return XApplicationIdentifier(psn);
}

XApplicationIdentifier XApplicationIdentifier::GetFinder() {
  const OSType finder = MakeOSType("MACS");
  ProcessSerialNumber psn;
  if (XRunningApplicationsList::FindProcessByCreator(0, &finder, &psn)) return XApplicationIdentifier(psn);
  return GetCurrentApplication();
}

CFComparisonResult XApplicationIdentifier::CompareByName(const XApplicationIdentifier* inA,
                                                         const XApplicationIdentifier* inB) {
  return CFStringCompare(inA->mName ? inA->mName : CFSTR(""), inB->mName ? inB->mName : CFSTR(""),
                         kCFCompareCaseInsensitive | kCFCompareLocalized | kCFCompareForcedOrdering);
}

CFStringRef XApplicationIdentifier::CopyName() const {
  return CFStringCreateCopy(kCFAllocatorDefault, mName ? mName : CFSTR(""));
}

OSStatus XApplicationIdentifier::GetFSRef(FSRef* outRef) const {
  if (const FSRef* file = mAlias.GetFSRef()) {
    *outRef = *file;
    return noErr;
  }
  FSRef found;
  const OSStatus err = LSFindApplicationForInfo(mAppCreator, mBundleIdentifier, NULL, &found, NULL);
  if (err == noErr) {
    mAlias.SetFSRef(found);
    *outRef = found;
  }
  return err;
}

CFURLRef XApplicationIdentifier::GetURL() const {
  FSRef file;
  if (GetFSRef(&file) != noErr) return NULL;
  return static_cast<CFURLRef>(AutoreleaseCFObject(CreateURLFromFSRef(&file)));
}

CFStringRef XApplicationIdentifier::GetPath() const {
  CFURLRef url = GetURL();
  if (!url) return NULL;
  return static_cast<CFStringRef>(AutoreleaseCFObject(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)));
}

XIcon XApplicationIdentifier::GetIcon() {
  if (!mpIcon) {
    FSRef file;
    if (GetFSRef(&file) == noErr)
      mpIcon = new XIcon(file, kGenericIconApplication);
    else
      mpIcon = new XIcon(kSystemIconsCreator, MakeOSType("APPL"));
  }
  XAssert( mpIcon );
  return *mpIcon;
}

QIcon XApplicationIdentifier::GetIconImage() const {
  static QHash<QString, QIcon> sIconsByPath;
  QIcon image;
  FSRef file;
  if (GetFSRef(&file) == noErr) {
    CFCS path(CopyPathOfFile(file));
    const QString key = QStringFromCFString(path.Get());
    if (!key.isEmpty()) {
      auto cached = sIconsByPath.constFind(key);
      if (cached != sIconsByPath.constEnd()) return *cached;
      image = XIcon(file, kGenericIconApplication).GetImage();
      if (!image.isNull()) sIconsByPath.insert(key, image);
    }
  }
  if (image.isNull()) {
    static const QIcon sGenericApplication = XIcon(kSystemIconsCreator, MakeOSType("APPL")).GetImage();
    image = sGenericApplication;
  }
  const bool result = !image.isNull();
  XAssert( result );
  return image;
}

bool XApplicationIdentifier::GetPSN(ProcessSerialNumber* outPSN, bool inRejectBackgroundOnly, bool inNoRunCheck) {
  if (mIsPSNInitialized && !inNoRunCheck && !XRunningApplicationsList::IsProcessRunning(mPSN)) mIsPSNInitialized = false;
  if (mIsPSNInitialized) {
    *outPSN = mPSN;
    return true;
  }
  FSRef file;
  if (GetFSRef(&file) != noErr) return false;
  ProcessSerialNumber found;
  bool backgroundOnly = false;
  if (!XRunningApplicationsList::FindProcessByBundle(inNoRunCheck ? 1 : 0, file, &found, &backgroundOnly)) return false;
  if (backgroundOnly && inRejectBackgroundOnly) return false;
  mPSN = found;
  mIsPSNInitialized = true;
  *outPSN = found;
  return true;
}

bool XApplicationIdentifier::GetPID(pid_t* outPID, bool inRejectBackgroundOnly, bool inNoRunCheck) {
  ProcessSerialNumber psn;
  return GetPSN(&psn, inRejectBackgroundOnly, inNoRunCheck) && GetProcessPID(&psn, outPID) == noErr;
}

bool XApplicationIdentifier::IsRunning() {
  ProcessSerialNumber psn;
  return GetPSN(&psn);
}

bool XApplicationIdentifier::IsApplicationOfProcess(const ProcessSerialNumber& inPSN) const {
  return *this == XApplicationIdentifier(inPSN);
}

bool XApplicationIdentifier::operator==(const XApplicationIdentifier& inOther) const {
  if (!mIsInitialized) return !inOther.mIsInitialized;
  if (!inOther.mIsInitialized) return false;
  FSRef mine, theirs;
  const bool foundMine = GetFSRef(&mine) == noErr;
  const bool foundTheirs = inOther.GetFSRef(&theirs) == noErr;
  if (foundMine && foundTheirs) return FSCompareFSRefs(&mine, &theirs) == noErr;
  if (foundMine || foundTheirs) return false;
  if (IsRealCode(mAppCreator) && mAppCreator == inOther.mAppCreator && IsRealCode(mAppFileType) &&
      mAppFileType == inOther.mAppFileType)
    return true;
  return mBundleIdentifier && inOther.mBundleIdentifier &&
         CFStringCompare(mBundleIdentifier, inOther.mBundleIdentifier, 0) == kCFCompareEqualTo;
}

bool XApplicationIdentifier::operator<(const XApplicationIdentifier& inOther) const {
  if (!mIsInitialized) return inOther.mIsInitialized;
  if (!inOther.mIsInitialized) return false;
  FSRef mine, theirs;
  if (GetFSRef(&mine) == noErr && inOther.GetFSRef(&theirs) == noErr) {
    CFCS myPath(CopyPathOfFile(mine));
    CFCS theirPath(CopyPathOfFile(theirs));
    if (myPath.IsValid() && theirPath.IsValid())
      return CFStringCompare(myPath.Get(), theirPath.Get(), 0) == kCFCompareLessThan;
    if (myPath.IsValid() != theirPath.IsValid()) return theirPath.IsValid();
  }
  if (mBundleIdentifier && inOther.mBundleIdentifier)
    return CFStringCompare(mBundleIdentifier, inOther.mBundleIdentifier, 0) == kCFCompareLessThan;
  if (mBundleIdentifier || inOther.mBundleIdentifier) return inOther.mBundleIdentifier != NULL;  // missing first
  if (mAppCreator != inOther.mAppCreator) return mAppCreator < inOther.mAppCreator;
  return mAppFileType < inOther.mAppFileType;
}

bool HasRunningApplicationClass() { return true; }
