#include "XCAF/XFile.h"

#include "CoreFoundation/CFData.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XException.h"

namespace {

constexpr FSIORefNum kForkClosed = -1;

// Closes an open fork and marks it closed even when closing fails; then throws the failure.
void CloseFork(FSIORefNum& ioRefNum) {
  if (ioRefNum == kForkClosed) return;
  const OSErr err = FSCloseFork(ioRefNum);
  ioRefNum = kForkClosed;
  XThrowIfError(err);
}

}  // namespace

XFile::XFile(SInt16 inDomain, OSType inFolderType, CFStringRef inName, UInt32 inCreateMode)
    : XFileSpec(inDomain, inFolderType, inName, inCreateMode), mpSafeSaveFile(NULL), mDataForkRefNum(kForkClosed) {}

XFile::XFile(const FSRef* inParentDir, CFStringRef inFileName, UInt32 inCreateMode)
    : XFileSpec(inParentDir, inFileName, inCreateMode), mpSafeSaveFile(NULL), mDataForkRefNum(kForkClosed) {}

XFile::XFile(const FSRef& inFileRef) : XFileSpec(inFileRef), mpSafeSaveFile(NULL), mDataForkRefNum(kForkClosed) {}

XFile::~XFile() {
  if (mDataForkRefNum != kForkClosed) XAssertNoErr(::FSCloseFork( mDataForkRefNum ));
  if (mpSafeSaveFile) DeleteSafeSaveFile();
}

void XFile::ThrowIfClosed() const {
  if (mDataForkRefNum == kForkClosed) XThrowOSStatus(fnfErr, __FILE__, __LINE__);
}

void XFile::Open(SInt8 inPermission) {
  if (mpSafeSaveFile || mDataForkRefNum != kForkClosed) XThrowOSStatus(opWrErr, __FILE__, __LINE__);
  mDataForkRefNum = OpenDataFork(inPermission);
}

void XFile::OpenSafeSave(SInt8 inPermission) {
  if (mpSafeSaveFile || mDataForkRefNum != kForkClosed) XThrowOSStatus(opWrErr, __FILE__, __LINE__);
  mpSafeSaveFile = NewTemporarySpec(kTemporaryItemsFolderType, NULL);
  try {
    mDataForkRefNum = mpSafeSaveFile->OpenDataFork(inPermission);
  } catch (...) {
    DeleteSafeSaveFile();
    throw;
  }
}

void XFile::Close() {
  if (mpSafeSaveFile) {
    XAssert(mpSafeSaveFile == NULL);
    // A save given up leaves nothing beside the user's file.
    DeleteSafeSaveFile();
  }
  CloseFork(mDataForkRefNum);
}

void XFile::CommitSafeSave() {
  if (!mpSafeSaveFile) {
    XAssert(false);
    Close();
    return;
  }
  try {
    Flush();
    CloseFork(mDataForkRefNum);
  } catch (...) {
    // Contents that may not have reached the disk are never exchanged in; the save is over.
    if (mDataForkRefNum != kForkClosed) FSCloseFork(mDataForkRefNum);
    mDataForkRefNum = kForkClosed;
    DeleteSafeSaveFile();
    throw;
  }
  const OSErr exchanged = ExchangeContentsWith(*mpSafeSaveFile);
  // After a good exchange this removes the old contents, after a failed one the new.
  DeleteSafeSaveFile();
  XThrowIfError(exchanged);
}

void XFile::Read(void* outBuffer, ByteCount& ioCount, const SInt64& inOffset, const UInt16& inPositionMode) {
  if (mDataForkRefNum == kForkClosed) {
    ioCount = 0;
    XThrowOSStatus(fnfErr, __FILE__, __LINE__);
  }
  ByteCount actual = 0;
  const OSErr err = FSReadFork(mDataForkRefNum, inPositionMode, inOffset, ioCount, outBuffer, &actual);
  ioCount = actual;
  XThrowIfError(err);
}

void XFile::Write(const void* inBuffer, const ByteCount& inCount, const SInt64& inOffset,
                  const UInt16& inPositionMode) {
  ThrowIfClosed();
  XThrowIfError(FSWriteFork(mDataForkRefNum, inPositionMode, inOffset, inCount, inBuffer, NULL));
}

SInt64 XFile::GetPosition() {
  ThrowIfClosed();
  SInt64 position = 0;
  XThrowIfError(FSGetForkPosition(mDataForkRefNum, &position));
  return position;
}

void XFile::SetPosition(const SInt64& inOffset, const UInt16& inPositionMode) {
  ThrowIfClosed();
  XThrowIfError(FSSetForkPosition(mDataForkRefNum, inPositionMode, inOffset));
}

SInt64 XFile::GetSize() {
  ThrowIfClosed();
  SInt64 size = 0;
  XThrowIfError(FSGetForkSize(mDataForkRefNum, &size));
  return size;
}

void XFile::SetSize(const SInt64& inSize, const UInt16& inPositionMode) {
  ThrowIfClosed();
  XThrowIfError(FSSetForkSize(mDataForkRefNum, inPositionMode, inSize));
}

void XFile::Flush() {
  ThrowIfClosed();
  XThrowIfError(FSFlushFork(mDataForkRefNum));
}

bool XFile::Delete() {
  if (mpSafeSaveFile) DeleteSafeSaveFile();
  return XFileSpec::Delete();
}

void XFile::DeleteSafeSaveFile() {
  if (!mpSafeSaveFile) {
    XAssert(mpSafeSaveFile != NULL);
    return;
  }
  mpSafeSaveFile->Delete();
  delete mpSafeSaveFile;
  mpSafeSaveFile = NULL;
}

void XFile::WriteData(CFDataRef inData) {
  Open(fsRdWrPerm);
  Write(CFDataGetBytePtr(inData), static_cast<ByteCount>(CFDataGetLength(inData)), 0, fsFromStart);
  Close();
}

CFDataRef XFile::ReadData() {
  Open(fsRdPerm);
  const SInt64 size = GetSize();
  CFContainer<CFMutableDataRef> data(CFDataCreateMutable(kCFAllocatorDefault, static_cast<CFIndex>(size)));
  CFDataSetLength(data.Get(), static_cast<CFIndex>(size));
  ByteCount count = static_cast<ByteCount>(size);
  Read(CFDataGetMutableBytePtr(data.Get()), count, 0, fsFromStart);
  Close();
  return CFDataCreateCopy(kCFAllocatorDefault, data.Get());
}
