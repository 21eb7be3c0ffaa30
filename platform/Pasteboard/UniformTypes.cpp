#include "Pasteboard/UniformTypes.h"

#include <QString>
#include <cstdio>
#include <cstring>

#include "CoreFoundation/CFQt.h"

namespace qvpasteboard {

namespace {

struct TypeRow {
  const char* uti;
  const char* parent;  // the identifier it conforms to directly; NULL at the root
};

// The conformance tree.
const TypeRow kTypes[] = {
    {"public.data", nullptr},
    {"public.text", "public.data"},
    {"public.plain-text", "public.text"},
    {"public.utf8-plain-text", "public.plain-text"},
    {"public.utf16-plain-text", "public.plain-text"},
    {"public.utf16-external-plain-text", "public.plain-text"},
    {"com.apple.traditional-mac-plain-text", "public.plain-text"},
    {"public.html", "public.text"},
    {"public.rtf", "public.text"},
    {"com.apple.rtfd", "public.data"},
    {"com.apple.flat-rtfd", "public.data"},
    {"public.image", "public.data"},
    {"public.png", "public.image"},
    {"public.jpeg", "public.image"},
    {"public.tiff", "public.image"},
    {"com.compuserve.gif", "public.image"},
    {"com.microsoft.bmp", "public.image"},
    {"com.apple.pict", "public.image"},
    {"public.url", "public.data"},
    {"public.file-url", "public.url"},
};

struct TargetRow {
  const char* uti;
  const char* target;
  TargetEncoding encoding;
};

// Flavour <-> target, each flavour's targets most preferred first. Reading takes the most
// preferred target the owner offers; serving offers them all.
const TargetRow kTargets[] = {
    {"public.utf8-plain-text", "UTF8_STRING", TargetEncoding::Same},
    {"public.utf8-plain-text", "text/plain;charset=utf-8", TargetEncoding::Same},
    {"public.utf8-plain-text", "STRING", TargetEncoding::Latin1},
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    {"public.utf16-plain-text", "text/plain;charset=utf-16le", TargetEncoding::Same},
#else
    {"public.utf16-plain-text", "text/plain;charset=utf-16be", TargetEncoding::Same},
#endif
    {"public.utf16-external-plain-text", "text/plain;charset=utf-16", TargetEncoding::Same},
    {"public.plain-text", "text/plain", TargetEncoding::Same},
    {"public.html", "text/html", TargetEncoding::Same},
    {"public.rtf", "text/rtf", TargetEncoding::Same},
    {"public.rtf", "application/rtf", TargetEncoding::Same},
    {"public.png", "image/png", TargetEncoding::Same},
    {"public.jpeg", "image/jpeg", TargetEncoding::Same},
    {"public.tiff", "image/tiff", TargetEncoding::Same},
    {"com.compuserve.gif", "image/gif", TargetEncoding::Same},
    {"com.microsoft.bmp", "image/bmp", TargetEncoding::Same},
    {"public.file-url", "text/uri-list", TargetEncoding::Same},
};

const char* const kMetaTargets[] = {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "DELETE", "INCR"};
const char* const kTranslatedTextTargets[] = {"TEXT", "COMPOUND_TEXT"};

constexpr char kUnknownTargetPrefix[] = "dyn.x11.";

struct OSTypeRow {
  char code[5];
  const char* uti;
};

// The codes stored by old versions under "Key".
const OSTypeRow kOSTypes[] = {
    {"TEXT", "com.apple.traditional-mac-plain-text"},
    {"utxt", "public.utf16-plain-text"},
    {"ut16", "public.utf16-external-plain-text"},
    {"RTF ", "public.rtf"},
    {"RTFD", "com.apple.rtfd"},
    {"HTML", "public.html"},
    {"PICT", "com.apple.pict"},
    {"TIFF", "public.tiff"},
    {"PNGf", "public.png"},
    {"JPEG", "public.jpeg"},
    {"GIFf", "com.compuserve.gif"},
    {"BMP ", "com.microsoft.bmp"},
    {"url ", "public.url"},
    {"furl", "public.file-url"},
};

const char* ParentOf(const std::string& inUTI) {
  for (const TypeRow& row : kTypes)
    if (inUTI == row.uti) return row.parent;
  // An unknown target that is a MIME type sits under its major type.
  if (inUTI.rfind(kUnknownTargetPrefix, 0) == 0) {
    const std::string target = inUTI.substr(sizeof kUnknownTargetPrefix - 1);
    if (target.rfind("text/", 0) == 0) return "public.text";
    if (target.rfind("image/", 0) == 0) return "public.image";
    return "public.data";
  }
  return nullptr;
}

}  // namespace

std::vector<TargetForm> TargetsForUTI(const std::string& inUTI) {
  std::vector<TargetForm> forms;
  for (const TargetRow& row : kTargets)
    if (inUTI == row.uti) forms.push_back({row.target, row.encoding});
  return forms;
}

FlavorForm FlavorForTarget(const std::string& inTarget) {
  int preference = 0;
  const char* previous = nullptr;
  for (const TargetRow& row : kTargets) {
    preference = (previous && std::strcmp(previous, row.uti) == 0) ? preference + 1 : 0;
    previous = row.uti;
    if (inTarget == row.target) return {row.uti, row.encoding, preference};
  }
  return {UTIForUnknownTarget(inTarget), TargetEncoding::Same, 0};
}

bool IsMetaTarget(const std::string& inTarget) {
  for (const char* meta : kMetaTargets)
    if (inTarget == meta) return true;
  return false;
}

bool IsTranslatedTextTarget(const std::string& inTarget) {
  for (const char* translated : kTranslatedTextTargets)
    if (inTarget == translated) return true;
  return false;
}

std::string UTIForUnknownTarget(const std::string& inTarget) { return kUnknownTargetPrefix + inTarget; }

bool TypeConformsTo(const std::string& inUTI, const std::string& inConformsTo) {
  std::string current = inUTI;
  // The tree is shallow; the bound only guards against a cycle in the table.
  for (int depth = 0; depth < 16; ++depth) {
    if (current == inConformsTo) return true;
    const char* parent = ParentOf(current);
    if (!parent) return false;
    current = parent;
  }
  return false;
}

bool UTTypeConformsTo(CFStringRef inUTI, CFStringRef inConformsTo) {
  if (!inUTI || !inConformsTo) return false;
  return TypeConformsTo(QStringFromCFString(inUTI).toStdString(), QStringFromCFString(inConformsTo).toStdString());
}

CFStringRef CreateUTIFromOSType(OSType inCode) {
  for (const OSTypeRow& row : kOSTypes) {
    const OSType code = (OSType(UInt8(row.code[0])) << 24) | (OSType(UInt8(row.code[1])) << 16) |
                        (OSType(UInt8(row.code[2])) << 8) | OSType(UInt8(row.code[3]));
    if (code == inCode) return CFStringCreateWithCString(kCFAllocatorDefault, row.uti, kCFStringEncodingUTF8);
  }
  char name[32];
  std::snprintf(name, sizeof name, "dyn.ostype.%08X", static_cast<unsigned>(inCode));
  return CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
}

}  // namespace qvpasteboard
