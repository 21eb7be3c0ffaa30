// One clipboard's contents in memory: every captured flavour, keyed by uniform type identifier,
// with its bytes, and the MD5 signature over them all. Two sets hold the same contents exactly
// when their digests are equal. It also defines the serialised form (an array of {"Key",
// "Data"} records) that named clipboards and the clipboard actions store, and decides which
// flavours are captured and how text, title, styled text and image are drawn out of them.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "CoreFoundation/CoreFoundation.h"
#include "Pasteboard/UniformTypes.h"
#include "XCAF/XAttributedString.h"
#include "XCAF/XDigest.h"

namespace qvpasteboard {
class Pasteboard;
}

typedef void (*XClipboardFlavorCallback)(CFStringRef inFlavor, CFDataRef inData, void* inContext);

class XClipboardDataSet {
 public:
  XClipboardDataSet();
  // The plain-text flavours of the text (see SetText).
  explicit XClipboardDataSet(CFStringRef inText);
  // The same flavour data objects, a copy of the digest.
  XClipboardDataSet(const XClipboardDataSet& inOther);
  XClipboardDataSet& operator=(const XClipboardDataSet& inOther);
  virtual ~XClipboardDataSet();

  // The text of the first text flavour that decodes, in the fixed order of UTF-16 external,
  // UTF-16, UTF-8, then plain text, text and old Mac text, then any plain-text flavour. NULL
  // when none does. The caller releases it.
  virtual CFStringRef CopyText() const;
  // The first line of the trimmed text, at most 100 units, cut at a character boundary.
  virtual CFStringRef CopyTitle() const;
  // The text, or the localised "NoClipboardText".
  virtual CFStringRef CopyDisplayText() const;
  virtual const Digest& GetDigest() const;
  // The digest as 32 upper-case hexadecimal digits.
  virtual CFStringRef CopyMD5String() const;
  virtual QString GetMD5String() const;
  // RTF first, else the text without styles; nothing when there is no text.
  virtual std::optional<XAttributedString> CopyAttributedString() const;
  // The first image flavour that decodes; a null image when none does.
  virtual QImage GetImage() const;
  // Clears the pasteboard, then puts every flavour into its one item.
  virtual void WriteToPasteboard(qvpasteboard::Pasteboard& inPasteboard) const;
  // Fills the set from the serialised flavour array; throws XException (-123) when it is no
  // array, and skips malformed records after an assertion line.
  virtual void ReadFromPropertyList(CFPropertyListRef inPropertyList);
  // The serialised flavour array; the caller releases it.
  virtual CFPropertyListRef CopyPropertyList() const;

  // Stores the data under the flavour, replacing an earlier value. The digest is left alone.
  void SetFlavor(CFStringRef inFlavor, CFDataRef inData);
  bool GetFlavor(CFStringRef inFlavor, CFDataRef* outData = NULL) const;
  void AddFlavorBytes(CFStringRef inFlavor, const void* inBytes, CFIndex inLength);
  // In no defined order.
  void ForEachFlavor(XClipboardFlavorCallback inCallback, void* inContext) const;
  CFIndex GetFlavorCount() const;
  void Clear();
  void CalculateMD5();
  // Adds UTF-16, plain (system encoding, when the whole text converts) and UTF-8 text, then
  // recomputes the digest; flavours already there stay.
  void SetText(CFStringRef inText);
  // The text of a new, empty named clipboard.
  void SetDefaultData();

  // Captures every saved flavour of the pasteboard, except those whose name the expression of
  // the preference IgnoredClipboardFlavors finds. The caller deletes the set.
  static XClipboardDataSet* CreateFromPasteboard(qvpasteboard::Pasteboard& inPasteboard);
  static CFStringRef CreateUTIFromOSType(OSType inCode);

 protected:
  CFMutableDictionaryRef mFlavors;
  Digest mDigest;
};
