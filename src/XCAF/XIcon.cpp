#include "XCAF/XIcon.h"

#include "Defines/ZXIconRegistry.h"
#include "Carbon/Folders.h"
#include "Carbon/OSTypes.h"
#include "CFMethods/XAssert.h"
#include "XCAF/XIconImageReps.h"

namespace {

// Process-wide, made on first use and kept for the run (main thread only).
bool gRegistryDone = false;
bool gGenericIconsLookedUp = false;
IconRef gGenericDocumentIcon = NULL;
IconRef gGenericApplicationIcon = NULL;
IconRef gPlaceholderIcon = NULL;

constexpr OSType kPlaceholderCreator = MakeOSType("a4c6");
constexpr OSType kPlaceholderType = MakeOSType("t56y");

void RunRegistryOnce() {
  if (gRegistryDone) return;
  gRegistryDone = true;
  ZXRegisterProgramIcons();
}

void LookUpGenericIcons() {
  if (gGenericIconsLookedUp) return;
  gGenericIconsLookedUp = true;
  IconRef genericDocumentIcon = NULL;
  IconRef genericApplicationIcon = NULL;
  XIconSignature signature(kGenericIconDocument);
  XAssertNoErr( GetIconRef( kOnAppropriateDisk, signature.creator, signature.type, &genericDocumentIcon ) );
  signature = XIconSignature(kGenericIconApplication);
  XAssertNoErr( GetIconRef( kOnAppropriateDisk, signature.creator, signature.type, &genericApplicationIcon ) );
  gGenericDocumentIcon = genericDocumentIcon;
  gGenericApplicationIcon = genericApplicationIcon;
}

// A new reference to the generic icon of the kind; NULL for none.
IconRef CopyGenericIcon(int inGenericKind) {
  if (inGenericKind != kGenericIconDocument && inGenericKind != kGenericIconApplication) return NULL;
  LookUpGenericIcons();
  IconRef icon = inGenericKind == kGenericIconDocument ? gGenericDocumentIcon : gGenericApplicationIcon;
  if (icon) XAssertNoErr(AcquireIconRef( icon ));
  return icon;
}

// What Icon Services gives for a signature nothing declares. Kept once there is one (there
// may be none until the application object exists).
IconRef PlaceholderIcon() {
  if (!gPlaceholderIcon && GetIconRef(kOnAppropriateDisk, kPlaceholderCreator, kPlaceholderType, &gPlaceholderIcon) != noErr)
    gPlaceholderIcon = NULL;
  return gPlaceholderIcon;
}

bool IsGenericDocument(XIconSignature inSignature) {
  const XIconSignature document(kGenericIconDocument);
  return inSignature.creator == document.creator && inSignature.type == document.type;
}

}  // namespace

XIconSignature::XIconSignature(int inGenericKind) : creator(kSystemIconsCreator), type(0) {
  if (inGenericKind == kGenericIconDocument) type = MakeOSType("docu");
  if (inGenericKind == kGenericIconApplication) type = MakeOSType("APPL");
}

XIcon::XIcon() : mIconRef(NULL) {}

XIcon::XIcon(OSType inCreator, OSType inType) : mIconRef(NULL) { LookUp(XIconSignature(inCreator, inType)); }

XIcon::XIcon(XIconSignature inSignature) : mIconRef(NULL) { LookUp(inSignature); }

XIcon::XIcon(OSType inCreator, OSType inType, CFStringRef inExtension, int inGenericKind) : mIconRef(NULL) {
  IconRef icon = NULL;
  const OSStatus status =
      GetIconRefFromTypeInfo(inCreator, inType, inExtension, NULL, kIconServicesNormalUsageFlag, &icon);
  if (status == noErr && IsGenericDocument(XIconSignature(inCreator, inType))) {
    mIconRef = icon;
    return;
  }
  TakeOrFallBack(status, icon, inGenericKind);
}

XIcon::XIcon(const FSRef& inFile, int inGenericKind) : mIconRef(NULL) {
  IconRef icon = NULL;
  const OSStatus status =
      GetIconRefFromFileInfo(&inFile, 0, NULL, kFSCatInfoNone, NULL, kIconServicesNormalUsageFlag, &icon, NULL);
  TakeOrFallBack(status, icon, inGenericKind);
}

XIcon::XIcon(const QIcon& inImage)
    : mIconRef(NULL), mImage(inImage.isNull() ? nullptr : std::make_shared<const QIcon>(inImage)) {}

XIcon::XIcon(const XIcon& backgroundIcon, const XIcon& foregroundIcon) : mIconRef(NULL) {
  XAssert(backgroundIcon.Defined());
  XAssert(foregroundIcon.Defined());
  XIcon background(backgroundIcon), foreground(foregroundIcon);
  mImage = std::make_shared<const QIcon>(new MyCompositeImageRep(background.GetImage(), foreground.GetImage()));
  XAssert(mImage);
}

XIcon::XIcon(const XIcon& inOther) : mIconRef(inOther.mIconRef), mImage(inOther.mImage) {
  if (mIconRef) XAssertNoErr(AcquireIconRef( mIconRef ));
}

XIcon& XIcon::operator=(const XIcon& inOther) {
  if (this == &inOther) return *this;
  IconRef temp = mIconRef;
  mIconRef = inOther.mIconRef;
  if (mIconRef) XAssertNoErr(AcquireIconRef( mIconRef ));
  if (temp) XAssertNoErr(ReleaseIconRef( temp ));
  mImage = inOther.mImage;
  return *this;
}

XIcon::~XIcon() {
  if (mIconRef) XAssertNoErr(ReleaseIconRef( mIconRef ));
}

void XIcon::LookUp(XIconSignature inSignature) {
  RunRegistryOnce();
  IconRef icon = NULL;
  OSStatus err = GetIconRef(kOnAppropriateDisk, inSignature.creator, inSignature.type, &icon);
  if (err == noErr && !IsGenericDocument(inSignature) && icon == PlaceholderIcon()) {
    ReleaseIconRef(icon);
    icon = NULL;
    err = -1;
  }
  if (err != 0) {
    XAssertNoErr(err);
    icon = CopyGenericIcon(kGenericIconDocument);
  }
  mIconRef = icon;
  XAssert(mIconRef);
}

void XIcon::TakeOrFallBack(OSStatus inStatus, IconRef inIcon, int inGenericKind) {
  if (inStatus == noErr && inIcon && inIcon != PlaceholderIcon()) {
    mIconRef = inIcon;
    return;
  }
  if (inIcon) ReleaseIconRef(inIcon);
  mIconRef = CopyGenericIcon(inGenericKind);
}

XIcon XIcon::DimmedCopy(const XIcon& inIcon) {
  XIcon source(inIcon);
  const QIcon image = source.GetImage();
  if (image.isNull()) return XIcon();
  return XIcon(QIcon(new MyDimmedImageRep(image)));
}

QIcon XIcon::GetImage() {
  if (!mImage) {
    if (!mIconRef) {
      XAssert(mIconRef);
      return QIcon();
    }
    mImage = std::make_shared<const QIcon>(QIconFromIconRef(mIconRef));
  }
  return *mImage;
}

void XIcon::Draw(QPainter& inPainter, const QRectF& inRect) {
  if (!mImage && mIconRef) GetImage();
  if (!mImage) {
    XAssert(mImage);
    return;
  }
  const qreal ratio = inPainter.device() ? inPainter.device()->devicePixelRatioF() : 1.0;
  const QPixmap image = mImage->pixmap(inRect.size().toSize().expandedTo(QSize(1, 1)) * ratio);
  inPainter.save();
  inPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  inPainter.setOpacity(1.0);
  inPainter.drawPixmap(inRect, image, QRectF(image.rect()));
  inPainter.restore();
}

void XIcon::Clear() {
  if (mIconRef) XAssertNoErr(ReleaseIconRef( mIconRef ));
  mIconRef = NULL;
  mImage.reset();
}
