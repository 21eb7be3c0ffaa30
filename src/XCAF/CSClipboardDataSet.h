// A named clipboard: a clipboard's contents kept under a display name (not unique, never NULL)
// and a unique identifier (a UUID string, never empty). Named clipboards live in the engine's
// memory only.
#pragma once

#include "CFMethods/CFContainer.h"
#include "XCAF/XClipboardDataSet.h"

class CSClipboardDataSet : public XClipboardDataSet {
 public:
  // Empty contents, or the default text when inWithDefaultData. A NULL name is the empty name;
  // a NULL or empty identifier gets a new UUID string.
  CSClipboardDataSet(CFStringRef inName, bool inWithDefaultData, CFStringRef inUID);
  // The contents of inData.
  CSClipboardDataSet(CFStringRef inName, const XClipboardDataSet& inData, CFStringRef inUID);
  // The same name and identifier.
  CSClipboardDataSet(const CSClipboardDataSet& inOther);
  CSClipboardDataSet& operator=(const CSClipboardDataSet&) = delete;
  ~CSClipboardDataSet() override;

  // Takes the flavours and digest of inData; name and identifier stay.
  void SetData(const XClipboardDataSet& inData);
  CFStringRef CopyName() const;  // the caller releases it
  CFStringRef CopyUID() const;   // the caller releases it
  // The name without a copy, for comparisons; the set keeps it.
  CFStringRef GetName() const { return mName.Get(); }
  CFStringRef GetUID() const { return mUID.Get(); }

  // {"Name", "UID", "Data": the flavour array}. The caller releases it.
  CFPropertyListRef CopyPropertyList() const override;
  // Throws XException (-123) when the dictionary, "Name" or "Data" is missing or of the wrong
  // type; a failure after "Name" leaves the new name in place.
  void ReadFromPropertyList(CFPropertyListRef inPropertyList) override;

 private:
  CFContainer<CFStringRef> mName;
  CFContainer<CFStringRef> mUID;
};
