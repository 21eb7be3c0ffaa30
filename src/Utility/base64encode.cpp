#include "Utility/base64encode.h"

#include <string>

#include "CoreFoundation/CFData.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/internal/Base64.h"

namespace NSStringBase64Encode {

CFStringRef stringWithBase64Data(CFDataRef inData) {
  constexpr size_t kLineLength = 72;
  constexpr size_t kGroupsPerLine = kLineLength / 4;
  const size_t length = inData ? size_t(CFDataGetLength(inData)) : 0;
  const size_t groups = (length + 2) / 3;
  std::string text;
  text.reserve(groups * 4 + groups / kGroupsPerLine + 1);
  qvcf::base64::Encode(inData ? CFDataGetBytePtr(inData) : nullptr, length, text, kLineLength);
  // The encoder breaks only between lines; a full last line ends with its own line feed too.
  if (groups > 0 && groups % kGroupsPerLine == 0) text.push_back('\n');
  text.push_back('\n');
  return static_cast<CFStringRef>(AutoreleaseCFObject(CreateStringWithBytes(
      reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()), kCFStringEncodingASCII, false)));
}

}  // namespace NSStringBase64Encode
