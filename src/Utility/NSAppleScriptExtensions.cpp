#include "Utility/NSAppleScriptExtensions.h"

#include "CFMethods/CFFunctions.h"
#include "Utility/NSStringExtensions.h"

namespace NSAppleScriptZXExtensions {

CFStringRef quotedArgument(CFStringRef inString) {
  CFMutableStringRef quoted = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, inString ? inString : CFSTR(""));
  // Backslashes first, so that the ones added for the quotes are not doubled again.
  NSMutableStringZXExtension::replaceOccurrencesOfString(quoted, CFSTR("\\"), CFSTR("\\\\"));
  NSMutableStringZXExtension::replaceOccurrencesOfString(quoted, CFSTR("\""), CFSTR("\\\""));
  CFStringInsert(quoted, 0, CFSTR("\""));
  CFStringAppend(quoted, CFSTR("\""));
  return static_cast<CFStringRef>(AutoreleaseCFObject(quoted));
}

}  // namespace NSAppleScriptZXExtensions
