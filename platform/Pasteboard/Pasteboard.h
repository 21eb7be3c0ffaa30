// The general pasteboard ("com.apple.pasteboard.clipboard") on the desktop's clipboard, in the
// Pasteboard Manager's shapes: the selection is one item (identifier 1) while someone owns it,
// its flavours are named by uniform type identifier (UniformTypes.h), and the meta-targets and
// the toolkits' text conversions come with the flags that keep them out of every capture.
//
// Each reference notices changes for itself: Synchronize reports whether the clipboard changed
// since that reference's previous synchronisation. A write (Clear, then PutItemFlavor for each
// flavour) is published as one change at the next Synchronize, or when the reference goes.
#pragma once

#include <QByteArray>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFString.h"

typedef unsigned long ItemCount;
typedef void* PasteboardItemID;
typedef UInt32 PasteboardFlavorFlags;
typedef UInt32 PasteboardSyncFlags;

enum : PasteboardFlavorFlags {
  kPasteboardFlavorNoFlags = 0,
  kPasteboardFlavorSenderOnly = 1 << 0,
  kPasteboardFlavorSenderTranslated = 1 << 1,
  kPasteboardFlavorNotSaved = 1 << 2,
  kPasteboardFlavorRequestOnly = 1 << 3,
  kPasteboardFlavorSystemTranslated = 1 << 8,
  kPasteboardFlavorPromised = 1 << 9,
};

enum : PasteboardSyncFlags {
  kPasteboardModified = 1 << 0,
  kPasteboardClientIsOwner = 1 << 1,
};

enum : OSStatus {
  badPasteboardSyncErr = -25130,
  badPasteboardIndexErr = -25131,
  badPasteboardItemErr = -25132,
  badPasteboardFlavorErr = -25133,
  duplicatePasteboardFlavorErr = -25134,
  notPasteboardOwnerErr = -25135,
  noPasteboardErr = -25136,
};

namespace qvpasteboard {

class Pasteboard {
 public:
  // nullptr with outStatus noPasteboardErr when the desktop has no clipboard.
  static std::unique_ptr<Pasteboard> Create(OSStatus* outStatus);
  ~Pasteboard();
  Pasteboard(const Pasteboard&) = delete;
  Pasteboard& operator=(const Pasteboard&) = delete;

  PasteboardSyncFlags Synchronize();
  // Starts a write: this process takes the clipboard with what PutItemFlavor adds.
  OSStatus Clear();
  OSStatus GetItemCount(ItemCount* outCount);
  OSStatus GetItemIdentifier(CFIndex inIndex, PasteboardItemID* outItem);
  // The flavours in the owner's order; the caller releases the array.
  OSStatus CopyItemFlavors(PasteboardItemID inItem, CFArrayRef* outFlavors);
  OSStatus GetItemFlavorFlags(PasteboardItemID inItem, CFStringRef inFlavor, PasteboardFlavorFlags* outFlags);
  // The caller releases the data.
  OSStatus CopyItemFlavorData(PasteboardItemID inItem, CFStringRef inFlavor, CFDataRef* outData);
  // Only item 1, and only after Clear.
  OSStatus PutItemFlavor(PasteboardItemID inItem, CFStringRef inFlavor, CFDataRef inData, PasteboardFlavorFlags inFlags);

 private:
  struct Flavor {
    std::string uti;
    std::string target;
    int preference = 0;
    bool latin1 = false;
    PasteboardFlavorFlags flags = kPasteboardFlavorNoFlags;
  };

  Pasteboard() = default;
  void Commit();
  // The owner's flavours, read once per change.
  const std::vector<Flavor>& Flavors();
  const Flavor* FindFlavor(CFStringRef inFlavor);

  uint64_t mSyncedCount = 0;
  std::optional<uint64_t> mFlavorsCount;
  std::vector<Flavor> mFlavors;
  bool mWriting = false;
  std::vector<std::pair<std::string, QByteArray>> mPending;
};

}  // namespace qvpasteboard
