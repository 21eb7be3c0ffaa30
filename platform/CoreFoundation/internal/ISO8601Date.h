// The date form of property lists: "YYYY-MM-DDTHH:MM:SSZ", always UTC. Written in whole
// seconds; read also with a fraction of a second ("...:SS.5Z"), as other writers give it.
#pragma once

#include <string>
#include <string_view>

#include "CoreFoundation/CFBase.h"

namespace qvcf::iso8601 {

// Reads exactly that form, with or without a fraction (years 0000 to 9999, a real calendar
// day) into absolute time, the fraction kept.
bool Parse(std::string_view text, CFAbsoluteTime& out);
// Appends the form of at, rounded down to its second; false (nothing appended) for a time
// outside the years the form can hold, or not a number.
bool Append(CFAbsoluteTime at, std::string& out);

}  // namespace qvcf::iso8601
