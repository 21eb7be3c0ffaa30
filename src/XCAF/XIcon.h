// An icon held either as an Icon Services reference or as an image (a Qt icon, drawn at any
// size), found by creator and type with a defined fallback, plus two derived images: a
// composite (a half-size badge at the lower right) and a dimmed copy.
#pragma once

#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <memory>

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/Icons.h"

// Kinds of generic icon: what a lookup falls back to.
enum : int { kGenericIconNone = 0, kGenericIconDocument = 1, kGenericIconApplication = 2 };

struct XIconSignature {
  XIconSignature() : creator(0), type(0) {}
  XIconSignature(OSType inCreator, OSType inType) : creator(inCreator), type(inType) {}
  // 0 none ("macs", 0), 1 document ("macs", "docu"), 2 application ("macs", "APPL").
  explicit XIconSignature(int inGenericKind);

  OSType creator;
  OSType type;
};

class XIcon {
 public:
  XIcon();
  // The registered or system icon; the generic document icon for a signature nothing declares.
  XIcon(OSType inCreator, OSType inType);
  explicit XIcon(XIconSignature inSignature);
  // The icon of files of that kind, else the generic icon of the kind given.
  XIcon(OSType inCreator, OSType inType, CFStringRef inExtension, int inGenericKind);
  XIcon(const FSRef& inFile, int inGenericKind);
  explicit XIcon(const QIcon& inImage);
  // The background with the foreground as a badge over its lower right quarter.
  XIcon(const XIcon& inBackgroundIcon, const XIcon& inForegroundIcon);
  XIcon(const XIcon& inOther);
  XIcon& operator=(const XIcon& inOther);
  virtual ~XIcon();

  // The image with its opaque parts washed with white, for disabled entries.
  static XIcon DimmedCopy(const XIcon& inIcon);

  bool Defined() const { return mIconRef != NULL || mImage != nullptr; }
  // Made from the icon reference on first use and kept.
  QIcon GetImage();
  // Draws the whole image into the rectangle, source over, fully opaque.
  void Draw(QPainter& inPainter, const QRectF& inRect);
  void Clear();

 private:
  void LookUp(XIconSignature inSignature);
  void TakeOrFallBack(OSStatus inStatus, IconRef inIcon, int inGenericKind);

  IconRef mIconRef;                     // one acquired reference, or NULL
  std::shared_ptr<const QIcon> mImage;  // shared between copies, or empty
};
