#include "Carbon/Icons.h"

#include <QByteArray>

#include <map>
#include <string>
#include <utility>

#include "Linux/WholeFileRead.h"
#include "Carbon/internal/FileReferences.h"
#include "Carbon/internal/IconRefs.h"
#include "Carbon/internal/ImageFileIconEngine.h"

struct OpaqueIconRef {
  int count;
  QIcon image;
};

namespace qvcarbon {

namespace {

// Process-wide and never destroyed: icons may outlive the application object.
std::map<std::pair<OSType, OSType>, IconRef>& Registered() {
  static auto* table = new std::map<std::pair<OSType, OSType>, IconRef>;
  return *table;
}

}  // namespace

IconRef NewIconRef(const QIcon& inIcon) {
  if (inIcon.isNull()) return nullptr;
  return new OpaqueIconRef{1, inIcon};
}

IconRef CopyRegisteredIconRef(OSType inCreator, OSType inType) {
  const auto found = Registered().find({inCreator, inType});
  if (found == Registered().end()) return nullptr;
  AcquireIconRef(found->second);
  return found->second;
}

IconRef CopyPlaceholderIconRef() {
  // The icon of "a file of a kind nothing declares".
  // Made on the first call that can have an image: before the application object exists
  // there may be none.
  static IconRef placeholder = nullptr;
  if (!placeholder)
    placeholder = NewIconRef(
        ThemeIcon({QStringLiteral("unknown"), QStringLiteral("application-x-generic")}, QStyle::SP_FileIcon));
  if (placeholder) AcquireIconRef(placeholder);
  return placeholder;
}

}  // namespace qvcarbon

OSErr AcquireIconRef(IconRef theIconRef) {
  if (!theIconRef) return paramErr;
  if (theIconRef->count <= 0) return invalidIconRefErr;
  ++theIconRef->count;
  return noErr;
}

OSErr ReleaseIconRef(IconRef theIconRef) {
  if (!theIconRef) return paramErr;
  if (theIconRef->count <= 0) return invalidIconRefErr;
  if (--theIconRef->count == 0) delete theIconRef;
  return noErr;
}

OSErr GetIconRef(SInt16, OSType creator, OSType iconType, IconRef* theIconRef) {
  if (!theIconRef) return paramErr;
  *theIconRef = qvcarbon::CopyRegisteredIconRef(creator, iconType);
  if (!*theIconRef && creator == kSystemIconsCreator) *theIconRef = qvcarbon::NewIconRef(qvcarbon::SystemIcon(iconType));
  if (!*theIconRef) *theIconRef = qvcarbon::CopyPlaceholderIconRef();
  return *theIconRef ? OSErr(noErr) : OSErr(noSuchIconErr);
}

OSErr RegisterIconRefFromFSRef(OSType creator, OSType iconType, const FSRef* iconFile, IconRef* theIconRef) {
  if (!theIconRef) return paramErr;
  *theIconRef = nullptr;
  std::string path;
  const OSErr err = qvcarbon::PathOfRef(iconFile, &path);
  if (err != noErr) return err;
  const qvlinux::WholeFile file = qvlinux::ReadWholeFile(path);
  if (file.status != qvlinux::WholeFileStatus::kRead) return permErr;
  qvcarbon::ImageFileIconEngine* engine =
      qvcarbon::ImageFileIconEngine::Create(QByteArray(file.bytes.data(), qsizetype(file.bytes.size())));
  if (!engine) return noIconDataAvailableErr;
  IconRef icon = qvcarbon::NewIconRef(QIcon(engine));
  auto& table = qvcarbon::Registered();
  if (auto old = table.find({creator, iconType}); old != table.end()) ReleaseIconRef(old->second);
  table[{creator, iconType}] = icon;
  AcquireIconRef(icon);
  *theIconRef = icon;
  return noErr;
}

QIcon QIconFromIconRef(IconRef inIconRef) { return inIconRef ? inIconRef->image : QIcon(); }
