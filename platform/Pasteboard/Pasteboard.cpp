#include "Pasteboard/Pasteboard.h"

#include <QString>

#include "CoreFoundation/CFQt.h"
#include "Pasteboard/UniformTypes.h"
#include "desktop/Clipboard.h"

namespace qvpasteboard {

namespace {

const PasteboardItemID kTheItem = reinterpret_cast<PasteboardItemID>(1);

std::string StdString(CFStringRef inString) { return QStringFromCFString(inString).toStdString(); }

// Every character below U+0100, or nothing.
std::optional<QByteArray> Latin1FromUTF8(const QByteArray& inUTF8) {
  const QString text = QString::fromUtf8(inUTF8);
  for (QChar c : text)
    if (c.unicode() > 0xFF) return std::nullopt;
  return text.toLatin1();
}

}  // namespace

std::unique_ptr<Pasteboard> Pasteboard::Create(OSStatus* outStatus) {
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  if (!clipboard) {
    if (outStatus) *outStatus = noPasteboardErr;
    return nullptr;
  }
  std::unique_ptr<Pasteboard> pasteboard(new Pasteboard);
  pasteboard->mSyncedCount = clipboard->ChangeCount();
  if (outStatus) *outStatus = noErr;
  return pasteboard;
}

Pasteboard::~Pasteboard() { Commit(); }

PasteboardSyncFlags Pasteboard::Synchronize() {
  Commit();
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  if (!clipboard) return kPasteboardModified;
  PasteboardSyncFlags flags = 0;
  const uint64_t count = clipboard->ChangeCount();
  if (count != mSyncedCount) {
    flags |= kPasteboardModified;
    mSyncedCount = count;
  }
  if (clipboard->OwnedBySelf()) flags |= kPasteboardClientIsOwner;
  return flags;
}

OSStatus Pasteboard::Clear() {
  if (!qvdesktop::CurrentClipboard()) return noPasteboardErr;
  mWriting = true;
  mPending.clear();
  return noErr;
}

void Pasteboard::Commit() {
  if (!mWriting) return;
  mWriting = false;
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  if (!clipboard) return;
  std::vector<qvdesktop::ClipboardTarget> targets;
  auto add = [&targets](const std::string& inName, const QByteArray& inBytes) {
    for (const qvdesktop::ClipboardTarget& target : targets)
      if (target.name == inName) return;  // an earlier flavour serves it already
    targets.push_back({inName, inBytes});
  };
  for (const auto& [uti, bytes] : mPending) {
    const std::vector<TargetForm> forms = TargetsForUTI(uti);
    if (forms.empty()) {
      // A flavour read from a target outside the table goes back under that target.
      const std::string prefix = UTIForUnknownTarget("");
      add(uti.rfind(prefix, 0) == 0 ? uti.substr(prefix.size()) : uti, bytes);
      continue;
    }
    for (const TargetForm& form : forms) {
      if (form.encoding == TargetEncoding::Latin1) {
        if (std::optional<QByteArray> latin1 = Latin1FromUTF8(bytes)) add(form.target, *latin1);
      } else {
        add(form.target, bytes);
      }
    }
  }
  mPending.clear();
  clipboard->Own(std::move(targets));
  // What was just written counts as seen by the writer; the others notice it.
  mSyncedCount = clipboard->ChangeCount();
}

const std::vector<Pasteboard::Flavor>& Pasteboard::Flavors() {
  qvdesktop::Clipboard* clipboard = qvdesktop::CurrentClipboard();
  if (!clipboard) {
    mFlavors.clear();
    mFlavorsCount.reset();
    return mFlavors;
  }
  const uint64_t count = clipboard->ChangeCount();
  if (mFlavorsCount == count) return mFlavors;
  mFlavors.clear();
  mFlavorsCount = count;
  for (const std::string& target : clipboard->Targets()) {
    Flavor flavor;
    flavor.target = target;
    if (IsMetaTarget(target)) {
      flavor.uti = UTIForUnknownTarget(target);
      flavor.flags = kPasteboardFlavorNotSaved;
    } else if (IsTranslatedTextTarget(target)) {
      flavor.uti = UTIForUnknownTarget(target);
      flavor.flags = kPasteboardFlavorSystemTranslated;
    } else {
      const FlavorForm form = FlavorForTarget(target);
      flavor.uti = form.uti;
      flavor.preference = form.preference;
      flavor.latin1 = form.encoding == TargetEncoding::Latin1;
    }
    bool merged = false;
    for (Flavor& earlier : mFlavors) {
      if (earlier.uti != flavor.uti) continue;
      // One flavour per identifier, read from the most preferred target it comes as.
      if (flavor.preference < earlier.preference) {
        earlier.target = flavor.target;
        earlier.preference = flavor.preference;
        earlier.latin1 = flavor.latin1;
      }
      merged = true;
      break;
    }
    if (!merged) mFlavors.push_back(std::move(flavor));
  }
  return mFlavors;
}

const Pasteboard::Flavor* Pasteboard::FindFlavor(CFStringRef inFlavor) {
  const std::string uti = StdString(inFlavor);
  for (const Flavor& flavor : Flavors())
    if (flavor.uti == uti) return &flavor;
  return nullptr;
}

OSStatus Pasteboard::GetItemCount(ItemCount* outCount) {
  *outCount = Flavors().empty() ? 0 : 1;
  return noErr;
}

OSStatus Pasteboard::GetItemIdentifier(CFIndex inIndex, PasteboardItemID* outItem) {
  ItemCount count = 0;
  GetItemCount(&count);
  if (inIndex < 1 || ItemCount(inIndex) > count) return badPasteboardIndexErr;
  *outItem = kTheItem;
  return noErr;
}

OSStatus Pasteboard::CopyItemFlavors(PasteboardItemID inItem, CFArrayRef* outFlavors) {
  if (inItem != kTheItem || Flavors().empty()) return badPasteboardItemErr;
  CFMutableArrayRef flavors = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (const Flavor& flavor : Flavors()) {
    CFStringRef name = CFStringCreateWithQString(QString::fromStdString(flavor.uti));
    CFArrayAppendValue(flavors, name);
    CFRelease(name);
  }
  *outFlavors = flavors;
  return noErr;
}

OSStatus Pasteboard::GetItemFlavorFlags(PasteboardItemID inItem, CFStringRef inFlavor, PasteboardFlavorFlags* outFlags) {
  if (inItem != kTheItem) return badPasteboardItemErr;
  const Flavor* flavor = FindFlavor(inFlavor);
  if (!flavor) return badPasteboardFlavorErr;
  *outFlags = flavor->flags;
  return noErr;
}

OSStatus Pasteboard::CopyItemFlavorData(PasteboardItemID inItem, CFStringRef inFlavor, CFDataRef* outData) {
  if (inItem != kTheItem) return badPasteboardItemErr;
  const Flavor* flavor = FindFlavor(inFlavor);
  if (!flavor) return badPasteboardFlavorErr;
  const std::string target = flavor->target;
  const bool latin1 = flavor->latin1;
  std::optional<QByteArray> bytes = qvdesktop::CurrentClipboard()->Read(target);
  if (!bytes) return badPasteboardFlavorErr;
  if (latin1) *bytes = QString::fromLatin1(*bytes).toUtf8();
  *outData = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes->constData()), bytes->size());
  return noErr;
}

OSStatus Pasteboard::PutItemFlavor(PasteboardItemID inItem, CFStringRef inFlavor, CFDataRef inData,
                                   PasteboardFlavorFlags) {
  if (!mWriting) return notPasteboardOwnerErr;
  if (inItem != kTheItem) return badPasteboardItemErr;
  if (!inFlavor || !inData) return badPasteboardFlavorErr;
  const std::string uti = StdString(inFlavor);
  for (const auto& pending : mPending)
    if (pending.first == uti) return duplicatePasteboardFlavorErr;
  mPending.emplace_back(uti, QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(inData)), CFDataGetLength(inData)));
  return noErr;
}

}  // namespace qvpasteboard
