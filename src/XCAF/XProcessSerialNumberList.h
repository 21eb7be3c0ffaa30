// An ordered list of running processes, the working form of the running applications, with
// the operations the switchers and the engine need, and the quit request sent to a process.
#pragma once

#include "Carbon/Files.h"
#include "Carbon/Processes.h"
#include "XCAF/XDataArray.h"

class XProcessSerialNumberList : public XDataArray<ProcessSerialNumber> {
 public:
  XProcessSerialNumberList();

  ProcessSerialNumber CopyData(const ProcessSerialNumber& inData) override { return inData; }
  CFStringRef CopyDataDescription(const ProcessSerialNumber*) override { return NULL; }
  bool IsDataEqual(const ProcessSerialNumber* inA, const ProcessSerialNumber* inB) override {
    return IsSameProcess(*inA, *inB);
  }

  virtual const ProcessSerialNumber& GetNullPSN() const { return mNullPSN; }
  // The running applications' processes, most recently active first.
  virtual void Refresh(bool inIncludeBackgroundOnly);
  // Keeps the processes of that bundle identifier (when not NULL) or creator (when not 0), in
  // their order; with neither, none.
  virtual void KeepMatching(const OSType* inCreator, CFStringRef inBundleID);
  // With inUnique, an entry of the same process goes first (the index then counts without it).
  virtual void InsertUnique(const CFIndex& inIndex, const ProcessSerialNumber& inPSN, bool inUnique);
  virtual void AppendUnique(const ProcessSerialNumber& inPSN, bool inUnique);
  virtual void SortByName(CFRange inRange);
  virtual void SortByName();
  // The processes that also stand in inOrder move to the front, in inOrder's order.
  virtual void OrderLike(const XProcessSerialNumberList& inOrder);

  CFIndex IndexOfBundle(const FSRef& inBundle);

  // The quit Apple event, sent without waiting; each failure is logged and its code returned.
  static OSStatus SendProcessQuitAE(const ProcessSerialNumber* inPSN);
  static bool IsSameProcess(const ProcessSerialNumber& inA, const ProcessSerialNumber& inB);
  // Asked of the process itself: whether it runs in the background only, with no windows or menus.
  static bool IsBackgroundOnly(const ProcessSerialNumber& inPSN);
  // By name (case-insensitive, localised, forced ordering); unnamed processes after named ones,
  // two unnamed by serial number.
  static CFComparisonResult CompareByProcessName(const ProcessSerialNumber* inA, const ProcessSerialNumber* inB);
  // The process information's "BundlePath" as a file; false without one.
  static bool GetProcessBundleRef(const ProcessSerialNumber& inPSN, FSRef* outRef);

 private:
  ProcessSerialNumber mNullPSN;
};
