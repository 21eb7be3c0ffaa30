// What a log line may hold: valid UTF-8 on one line of bounded length, whatever the message
// holds. Messages carry text from outside (file names, notification names, other programs'
// output), and a raw line break there would forge a line of its own.
#pragma once

#include <cstddef>
#include <string>

#include "CoreFoundation/CFString.h"

// The most bytes of message text one line carries; it keeps a stamped line within one atomic
// write to a pipe (4096 bytes).
inline constexpr std::size_t kXLogLineMaxBytes = 4000;

// The message as UTF-8: an unpaired surrogate becomes U+FFFD; line breaks and other control
// characters are written as visible escapes ("\n", "\r", "\x1B", "\u2028"; a tab stays); text
// beyond kXLogLineMaxBytes is left out, and the line ends with "…(cut, <n> bytes)" instead.
std::string XLogLineText(CFStringRef inMessage);
