// Base64 text of data for the web pages: the standard alphabet and "=" padding, a line feed
// after every 72 characters and one more at the end.
#pragma once

#include "CoreFoundation/CFBase.h"

namespace NSStringBase64Encode {

// Borrowed, as Foundation's results are (see NSStringExtensions.h). NULL counts as no bytes.
CFStringRef stringWithBase64Data(CFDataRef inData);

}  // namespace NSStringBase64Encode
