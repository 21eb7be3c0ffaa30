#include "XCAF/XClipboardDataSet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Pasteboard/Pasteboard.h"
#include "Pasteboard/UniformTypes.h"
#include "XCAF/XCharacterBoundaries.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/XRegularExpression.h"
#include "XCAF/ZXPreferences.h"

namespace {

// The mask of flavour flags that keep a flavour out of a capture: sender-translated, not-saved
// and system-translated.
constexpr PasteboardFlavorFlags kNeverCapturedFlavorFlags = 0x106;

constexpr CFIndex kTitleLimit = 100;

CFMutableDictionaryRef CreateFlavorDictionary() {
  return CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

std::string FlavorKey(CFStringRef inFlavor) { return QStringFromCFString(inFlavor).toUtf8().toStdString(); }

// The names of the flavours in no particular order; the dictionary keeps them.
std::vector<CFStringRef> FlavorNames(CFDictionaryRef inFlavors) {
  const CFIndex count = CFDictionaryGetCount(inFlavors);
  std::vector<const void*> keys(size_t(count), nullptr);
  if (count > 0) CFDictionaryGetKeysAndValues(inFlavors, keys.data(), NULL);
  std::vector<CFStringRef> names;
  for (const void* key : keys) names.push_back(static_cast<CFStringRef>(key));
  return names;
}

CFStringRef CreateStringFromFlavor(CFDataRef inData, CFStringEncoding inEncoding) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, CFDataGetBytePtr(inData), CFDataGetLength(inData), inEncoding,
                                 false);
}

// UTF-8 first, then the system's legacy encoding.
CFStringRef CreateStringFromPlainFlavor(CFDataRef inData) {
  if (CFStringRef text = CreateStringFromFlavor(inData, kCFStringEncodingUTF8)) return text;
  return CreateStringFromFlavor(inData, CFStringGetSystemEncoding());
}

}  // namespace

XClipboardDataSet::XClipboardDataSet() : mFlavors(CreateFlavorDictionary()) {}

XClipboardDataSet::XClipboardDataSet(CFStringRef inText) : mFlavors(CreateFlavorDictionary()) { SetText(inText); }

XClipboardDataSet::XClipboardDataSet(const XClipboardDataSet& inOther)
    : mFlavors(CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, inOther.mFlavors)), mDigest(inOther.mDigest) {}

XClipboardDataSet& XClipboardDataSet::operator=(const XClipboardDataSet& inOther) {
  if (this == &inOther) return *this;
  CFRelease(mFlavors);
  mFlavors = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, inOther.mFlavors);
  mDigest = inOther.mDigest;
  return *this;
}

XClipboardDataSet::~XClipboardDataSet() { CFRelease(mFlavors); }

void XClipboardDataSet::SetFlavor(CFStringRef inFlavor, CFDataRef inData) {
  if (!inFlavor || !inData) return;
  CFDictionarySetValue(mFlavors, inFlavor, inData);
}

bool XClipboardDataSet::GetFlavor(CFStringRef inFlavor, CFDataRef* outData) const {
  const void* value = inFlavor ? CFDictionaryGetValue(mFlavors, inFlavor) : NULL;
  if (outData) *outData = static_cast<CFDataRef>(value);
  return value != NULL;
}

void XClipboardDataSet::AddFlavorBytes(CFStringRef inFlavor, const void* inBytes, CFIndex inLength) {
  CFContainer<CFDataRef> data(CFDataCreate(kCFAllocatorDefault, static_cast<const UInt8*>(inBytes), inLength));
  SetFlavor(inFlavor, data.Get());
}

void XClipboardDataSet::ForEachFlavor(XClipboardFlavorCallback inCallback, void* inContext) const {
  for (CFStringRef name : FlavorNames(mFlavors))
    inCallback(name, static_cast<CFDataRef>(CFDictionaryGetValue(mFlavors, name)), inContext);
}

CFIndex XClipboardDataSet::GetFlavorCount() const { return CFDictionaryGetCount(mFlavors); }

void XClipboardDataSet::Clear() {
  mDigest.Clear();
  CFDictionaryRemoveAllValues(mFlavors);
}

void XClipboardDataSet::CalculateMD5() {
  mDigest.Clear();
  if (CFDictionaryGetCount(mFlavors) == 0) return;
  XLog("Pasteboard", CFSTR("Calculate MD5"));
  std::vector<std::pair<std::string, CFStringRef>> names;
  for (CFStringRef name : FlavorNames(mFlavors)) names.emplace_back(FlavorKey(name), name);
  // Byte order of the names: the identifiers are ASCII, so this is character order.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  MD5Context context;
  for (const auto& [key, name] : names) {
    CFDataRef data = static_cast<CFDataRef>(CFDictionaryGetValue(mFlavors, name));
    XLog("Pasteboard", CFSTR("Calculate %@ %ld"), name, long(CFDataGetLength(data)));
    context.Update(key.data(), key.size());
    context.Update(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)));
  }
  context.Final();
  mDigest = context.GetDigest();
}

void XClipboardDataSet::SetText(CFStringRef inText) {
  if (!inText) return;
  const CFIndex length = CFStringGetLength(inText);
  std::vector<UInt8> buffer(size_t(length) * 4 + 2, 0);

  // UTF-16 in the machine's byte order, no byte-order mark.
  CFStringGetCharacters(inText, CFRangeMake(0, length), reinterpret_cast<UniChar*>(buffer.data()));
  AddFlavorBytes(kUTTypeUTF16PlainText, buffer.data(), length * 2);

  std::fill(buffer.begin(), buffer.end(), 0);
  if (CFStringGetCString(inText, reinterpret_cast<char*>(buffer.data()), CFIndex(buffer.size()),
                         CFStringGetSystemEncoding()))
    AddFlavorBytes(kUTTypePlainText, buffer.data(), CFIndex(std::strlen(reinterpret_cast<char*>(buffer.data()))));

  std::fill(buffer.begin(), buffer.end(), 0);
  if (CFStringGetCString(inText, reinterpret_cast<char*>(buffer.data()), CFIndex(buffer.size()), kCFStringEncodingUTF8))
    AddFlavorBytes(kUTTypeUTF8PlainText, buffer.data(), CFIndex(std::strlen(reinterpret_cast<char*>(buffer.data()))));

  CalculateMD5();
}

void XClipboardDataSet::SetDefaultData() {
  Clear();
  CFCS text(CopyLocalizedString(CFSTR("csNewClipboardDefaultData")));
  SetText(text.Get());
}

CFStringRef XClipboardDataSet::CopyText() const {
  CFDataRef data = NULL;
  if (GetFlavor(kUTTypeUTF16ExternalPlainText, &data))
    if (CFStringRef text = CFStringCreateFromExternalRepresentation(kCFAllocatorDefault, data, kCFStringEncodingUTF16))
      return text;
  if (GetFlavor(kUTTypeUTF16PlainText, &data) && CFDataGetLength(data) % 2 == 0)
    return CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<const UniChar*>(CFDataGetBytePtr(data)),
                                        CFDataGetLength(data) / 2);
  if (GetFlavor(kUTTypeUTF8PlainText, &data))
    if (CFStringRef text = CreateStringFromFlavor(data, kCFStringEncodingUTF8)) return text;
  const CFStringRef kPlainFlavors[] = {kUTTypePlainText, kUTTypeText, CFSTR("com.apple.traditional-mac-plain-text")};
  for (CFStringRef flavor : kPlainFlavors) {
    if (!GetFlavor(flavor, &data)) continue;
    if (CFStringRef text = CreateStringFromPlainFlavor(data)) return text;
    break;  // only the first present one is tried
  }
  for (CFStringRef name : FlavorNames(mFlavors)) {
    if (!qvpasteboard::UTTypeConformsTo(name, kUTTypePlainText)) continue;
    if (CFStringRef text = CreateStringFromPlainFlavor(static_cast<CFDataRef>(CFDictionaryGetValue(mFlavors, name))))
      return text;
    break;
  }
  if (XLogCategoryEnabled("Pasteboard")) {
    XLog("Pasteboard", CFSTR("Not Text from %ld possibilities"), long(CFDictionaryGetCount(mFlavors)));
    for (CFStringRef name : FlavorNames(mFlavors)) XLog("Pasteboard", CFSTR("Available Type: %@"), name);
  }
  return NULL;
}

CFStringRef XClipboardDataSet::CopyTitle() const {
  CFCS text(CopyText());
  if (text.IsNull()) return NULL;
  CFMutableStringRef title = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text.Get());
  CFStringTrimWhitespace(title);
  const CFIndex length = CFStringGetLength(title);
  CFIndex stop = 0;
  while (stop < length && stop < kTitleLimit) {
    const UniChar c = CFStringGetCharacterAtIndex(title, stop);
    if (c == 13 || c == 10) break;
    ++stop;
  }
  // A title cut at the limit ends at the last whole character before it.
  if (stop == kTitleLimit && stop < length) stop = CharacterBoundaryAtOrBefore(title, stop);
  if (stop > 0) CFStringDelete(title, CFRangeMake(stop, length - stop));
  return title;
}

CFStringRef XClipboardDataSet::CopyDisplayText() const {
  if (CFStringRef text = CopyText()) return text;
  return CopyLocalizedString(CFSTR("NoClipboardText"));
}

const Digest& XClipboardDataSet::GetDigest() const { return mDigest; }

CFStringRef XClipboardDataSet::CopyMD5String() const { return CreateDigestHexString(mDigest); }

QString XClipboardDataSet::GetMD5String() const {
  CFCS text(CopyMD5String());
  return QStringFromCFString(text.Get());
}

std::optional<XAttributedString> XClipboardDataSet::CopyAttributedString() const {
  // RTFD (a bundle of RTF with attachments) has no reader here and counts as not decoding.
  CFDataRef data = NULL;
  if (GetFlavor(kUTTypeRTF, &data))
    if (std::optional<XAttributedString> styled =
            ReadRTF(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data))))
      return styled;
  CFCS text(CopyText());
  if (text.IsNull()) return std::nullopt;
  XAttributedString plain;
  plain.mText = QStringFromCFString(text.Get());
  if (!plain.mText.isEmpty()) plain.mRuns.push_back(XTextRun{0, int(plain.mText.size())});
  return plain;
}

QImage XClipboardDataSet::GetImage() const {
  for (CFStringRef name : FlavorNames(mFlavors)) {
    if (!qvpasteboard::UTTypeConformsTo(name, kUTTypeImage)) continue;
    CFDataRef data = static_cast<CFDataRef>(CFDictionaryGetValue(mFlavors, name));
    QImage image;
    if (image.loadFromData(CFDataGetBytePtr(data), int(CFDataGetLength(data)))) return image;
  }
  return QImage();
}

void XClipboardDataSet::WriteToPasteboard(qvpasteboard::Pasteboard& inPasteboard) const {
  const OSStatus cleared = inPasteboard.Clear();
  XLog("Pasteboard", CFSTR("PasteboardClear %ld"), long(cleared));
  PasteboardItemID item = reinterpret_cast<PasteboardItemID>(1);
  for (CFStringRef name : FlavorNames(mFlavors)) {
    const OSStatus err =
        inPasteboard.PutItemFlavor(item, name, static_cast<CFDataRef>(CFDictionaryGetValue(mFlavors, name)), 0);
    if (err == 0) continue;
    XAssertReport_("err == 0 ", err);
    XLog("always", CFSTR("Error inserting Pasteboard key %@"), name);
    CFMutableStringRef list = CFStringCreateMutable(kCFAllocatorDefault, 0);
    for (CFStringRef key : FlavorNames(mFlavors)) {
      if (CFStringGetLength(list) > 0) CFStringAppend(list, CFSTR(", "));
      CFStringAppend(list, key);
    }
    XLog("always", CFSTR("keys are %@"), list);
    CFRelease(list);
  }
}

void XClipboardDataSet::ReadFromPropertyList(CFPropertyListRef inPropertyList) {
  if (!inPropertyList || CFGetTypeID(inPropertyList) != CFArrayGetTypeID())
    XThrow(CFSTR("array->IsCorrectTypeID()"), kXExceptionFailedCheck);
  CFArrayRef array = static_cast<CFArrayRef>(inPropertyList);
  Clear();
  const CFIndex count = CFArrayGetCount(array);
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef element = CFArrayGetValueAtIndex(array, i);
    if (!element || CFGetTypeID(element) != CFDictionaryGetTypeID()) {
      XAssertReport_("dictionary && dictionary->IsCorrectTypeID()", 0);
      continue;
    }
    CFDictionaryRef record = static_cast<CFDictionaryRef>(element);
    CFCS flavor;
    CFTypeRef key = CFDictionaryGetValue(record, CFSTR("Key"));
    if (key && CFGetTypeID(key) == CFNumberGetTypeID()) {
      SInt64 code = -1;
      if (!CFNumberIsFloatType(static_cast<CFNumberRef>(key)) &&
          CFNumberGetValue(static_cast<CFNumberRef>(key), kCFNumberSInt64Type, &code) && code >= 0 &&
          code <= 4294967295LL)
        flavor.Adopt(CreateUTIFromOSType(OSType(code)));
    } else if (key && CFGetTypeID(key) == CFStringGetTypeID()) {
      flavor.Adopt(CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(key)));
    }
    if (flavor.IsNull()) {
      XAssertReport_("newFlavor", 0);
      continue;
    }
    CFTypeRef data = CFDictionaryGetValue(record, CFSTR("Data"));
    if (!data || CFGetTypeID(data) != CFDataGetTypeID()) {
      XAssertReport_("data", 0);
      continue;
    }
    SetFlavor(flavor.Get(), static_cast<CFDataRef>(data));
  }
  CalculateMD5();
}

CFPropertyListRef XClipboardDataSet::CopyPropertyList() const {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFStringRef name : FlavorNames(mFlavors)) {
    const void* keys[] = {CFSTR("Key"), CFSTR("Data")};
    const void* values[] = {name, CFDictionaryGetValue(mFlavors, name)};
    CFDictionaryRef record = CFDictionaryCreate(kCFAllocatorDefault, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                                &kCFTypeDictionaryValueCallBacks);
    CFArrayAppendValue(array, record);
    CFRelease(record);
  }
  CFArrayRef copy = CFArrayCreateCopy(kCFAllocatorDefault, array);
  CFRelease(array);
  return copy;
}

XClipboardDataSet* XClipboardDataSet::CreateFromPasteboard(qvpasteboard::Pasteboard& inPasteboard) {
  XClipboardDataSet* set = new XClipboardDataSet;
  CFCS ignored;
  ZXPreferences::GetString(kPref_IgnoredClipboardFlavors, ignored, kDefault_IgnoredClipboardFlavors);
  if (ignored.IsNull()) ignored.Adopt(CFStringCreateCopy(kCFAllocatorDefault, kDefault_IgnoredClipboardFlavors));
  bool reportedBadExpression = false;

  ItemCount count = 0;
  const OSStatus countStatus = inPasteboard.GetItemCount(&count);
  XLog("Pasteboard", CFSTR("PasteboardGetItemCount %ld %ld"), long(countStatus), long(count));
  if (countStatus == noErr) {
    for (ItemCount index = 1; index <= count; ++index) {
      PasteboardItemID item = NULL;
      const OSStatus itemStatus = inPasteboard.GetItemIdentifier(CFIndex(index), &item);
      XLog("Pasteboard", CFSTR("PasteboardGetItemIdentifier %ld"), long(itemStatus));
      if (itemStatus != noErr) continue;
      CFArrayRef flavorsRef = NULL;
      const OSStatus flavorsStatus = inPasteboard.CopyItemFlavors(item, &flavorsRef);
      XLog("Pasteboard", CFSTR("PasteboardCopyItemFlavors %ld"), long(flavorsStatus));
      if (flavorsStatus != noErr) continue;
      CFContainer<CFArrayRef> flavors(flavorsRef);
      for (CFIndex i = 0; i < CFArrayGetCount(flavors.Get()); ++i) {
        CFStringRef flavor = static_cast<CFStringRef>(CFArrayGetValueAtIndex(flavors.Get(), i));
        PasteboardFlavorFlags flags = 0;
        const OSStatus flagsStatus = inPasteboard.GetItemFlavorFlags(item, flavor, &flags);
        if (flagsStatus != noErr) flags = 0;
        XLog("Pasteboard", CFSTR("PasteboardGetItemFlavorFlags %ld %08X %@"), long(flagsStatus), unsigned(flags), flavor);
        if (flags & kNeverCapturedFlavorFlags) {
          XLog("Pasteboard", CFSTR("Flavor ignored: %@"), flavor);
          continue;
        }
        bool valid = true;
        if (XRegularExpression::Find(ignored.Get(), flavor, &valid)) {
          XLog("Pasteboard", CFSTR("Flavor avoided: %@"), flavor);
          continue;
        }
        // An expression ICU rejects avoids nothing; it is reported once per capture.
        if (!valid && !reportedBadExpression) {
          reportedBadExpression = true;
          XLog("always", CFSTR("IgnoredClipboardFlavors is no valid regular expression: %@"), ignored.Get());
        }
        CFDataRef data = NULL;
        if (inPasteboard.CopyItemFlavorData(item, flavor, &data) == noErr && data) {
          set->SetFlavor(flavor, data);
          CFRelease(data);
        }
      }
    }
  }
  set->CalculateMD5();
  return set;
}

CFStringRef XClipboardDataSet::CreateUTIFromOSType(OSType inCode) { return qvpasteboard::CreateUTIFromOSType(inCode); }
