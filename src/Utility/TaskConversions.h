// Between the tasks' CoreFoundation forms and the child process: the command and arguments as
// UTF-8 text, argument lists given as NULL-ended strings, and output chunks as text for the log.
#pragma once

#include <QByteArray>
#include <cstdarg>
#include <string>
#include <vector>

#include "CoreFoundation/CFBase.h"

std::string UTF8ArgumentOf(CFStringRef inString);
// Elements that are not strings are left out.
std::vector<std::string> UTF8ArgumentsOf(CFArrayRef inArguments);
// The CFStringRef arguments up to the NULL that ends them; the caller releases the array.
CFArrayRef CreateArgumentArray(va_list inArguments);
// The chunk as text for a log line when it is UTF-8 (plain ASCII included), without the line
// breaks it ends with; NULL otherwise, or when nothing is left. The caller releases it.
CFStringRef CreateChunkText(const QByteArray& inChunk);
