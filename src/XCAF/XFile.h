// A file spec with an open data fork, and safe saving: new contents go to a temporary file
// that is exchanged with the real one on commit, so the real file is wholly old or wholly new.
#pragma once

#include "XCAF/XFileSpec.h"

class XFile : public XFileSpec {
 public:
  XFile(SInt16 inDomain, OSType inFolderType, CFStringRef inName, UInt32 inCreateMode);
  XFile(const FSRef* inParentDir, CFStringRef inFileName, UInt32 inCreateMode);
  explicit XFile(const FSRef& inFileRef);
  // One owner of the open fork and of the temporary file.
  XFile(const XFile&) = delete;
  XFile& operator=(const XFile&) = delete;
  // Closes an open fork without throwing and removes the temporary file of a safe save.
  ~XFile() override;

  bool Delete() override;
  virtual void Open(SInt8 inPermission);
  virtual void OpenSafeSave(SInt8 inPermission);
  virtual void Close();
  virtual void CommitSafeSave();
  virtual void Read(void* outBuffer, ByteCount& ioCount, const SInt64& inOffset, const UInt16& inPositionMode);
  virtual void Write(const void* inBuffer, const ByteCount& inCount, const SInt64& inOffset,
                     const UInt16& inPositionMode);
  virtual SInt64 GetPosition();
  virtual void SetPosition(const SInt64& inOffset, const UInt16& inPositionMode);
  virtual SInt64 GetSize();
  virtual void SetSize(const SInt64& inSize, const UInt16& inPositionMode);
  virtual void Flush();

  void DeleteSafeSaveFile();
  // The whole file: written from the start of a file just made (its length is not cut),
  // and read back (the caller releases the data).
  void WriteData(CFDataRef inData);
  CFDataRef ReadData();

 private:
  void ThrowIfClosed() const;

  XFileSpec* mpSafeSaveFile;
  FSIORefNum mDataForkRefNum;
};
