// Uniform type identifiers, the names every stored form gives clipboard flavours, and the one
// table that maps them to the desktop's clipboard targets (X target names and MIME types), with
// the conformance tree and the four-character type codes of old stored keys.
#pragma once

#include <string>
#include <vector>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

namespace qvpasteboard {

// How a target's bytes relate to its flavour's bytes.
enum class TargetEncoding {
  Same,    // the flavour's bytes unchanged
  Latin1,  // the flavour holds UTF-8, the target ISO Latin-1 (served only when every character fits)
};

struct TargetForm {
  const char* target;
  TargetEncoding encoding;
};

// The targets a flavour is served as, most preferred first; an identifier outside the table is
// served under the target it names (see UTIForUnknownTarget) or, failing that, its own name.
std::vector<TargetForm> TargetsForUTI(const std::string& inUTI);

// The flavour a target is read into, and how its bytes convert. Meta-targets and targets the
// table does not know give the identifier of an unknown target.
struct FlavorForm {
  std::string uti;
  TargetEncoding encoding = TargetEncoding::Same;
  int preference = 0;  // lower wins among the targets of one flavour
};
FlavorForm FlavorForTarget(const std::string& inTarget);

// The selection protocol's own targets, which describe the selection rather than hold it:
// TARGETS, TIMESTAMP, MULTIPLE, SAVE_TARGETS, DELETE, INCR.
bool IsMetaTarget(const std::string& inTarget);
// Targets a toolkit converts from the text it holds (TEXT, COMPOUND_TEXT): never the original.
bool IsTranslatedTextTarget(const std::string& inTarget);

// "dyn.x11." followed by the target: an identifier for a target outside the table, which
// turns back into the same target when the flavour is served.
std::string UTIForUnknownTarget(const std::string& inTarget);

// Whether inUTI is inConformsTo or below it in the tree. Identifiers of unknown targets that are
// MIME types conform by their major type (text/... to public.text, image/... to public.image).
bool UTTypeConformsTo(CFStringRef inUTI, CFStringRef inConformsTo);
bool TypeConformsTo(const std::string& inUTI, const std::string& inConformsTo);

// The preferred identifier for a four-character type code; a code the table does not know gets
// a dynamic identifier of its own ("dyn.ostype." and eight hexadecimal digits). Caller releases.
CFStringRef CreateUTIFromOSType(OSType inCode);

}  // namespace qvpasteboard

// The identifiers the system's code names.
#define kUTTypeData CFSTR("public.data")
#define kUTTypeText CFSTR("public.text")
#define kUTTypePlainText CFSTR("public.plain-text")
#define kUTTypeUTF8PlainText CFSTR("public.utf8-plain-text")
#define kUTTypeUTF16PlainText CFSTR("public.utf16-plain-text")
#define kUTTypeUTF16ExternalPlainText CFSTR("public.utf16-external-plain-text")
#define kUTTypeHTML CFSTR("public.html")
#define kUTTypeRTF CFSTR("public.rtf")
#define kUTTypeRTFD CFSTR("com.apple.rtfd")
#define kUTTypeFlatRTFD CFSTR("com.apple.flat-rtfd")
#define kUTTypeImage CFSTR("public.image")
#define kUTTypePNG CFSTR("public.png")
#define kUTTypeJPEG CFSTR("public.jpeg")
#define kUTTypeTIFF CFSTR("public.tiff")
#define kUTTypeGIF CFSTR("com.compuserve.gif")
#define kUTTypeURL CFSTR("public.url")
#define kUTTypeFileURL CFSTR("public.file-url")
