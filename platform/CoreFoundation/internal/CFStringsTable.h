// Localisation tables (".strings" files) as dictionaries of strings.
#pragma once

#include <string>

#include "CoreFoundation/CFBase.h"

namespace qvcf {

// Reads a table in the old text form (UTF-8, or UTF-16 with its byte-order mark) or as an XML
// property list whose root is a dictionary. NULL, with error saying where, when it is malformed.
CFDictionaryRef CreateStringsTable(const UInt8* bytes, size_t length, std::string& error);

}  // namespace qvcf
