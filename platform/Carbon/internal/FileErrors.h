// The one translation of errno values into the File Manager's status codes.
#pragma once

#include "CoreFoundation/CFBase.h"

namespace qvcarbon {

OSErr FileErrorFromErrno(int inErrno);

}  // namespace qvcarbon
