// The desktop layer's log category, and the barrier through which it calls code outside the
// layer (observers, handlers, completions).
#pragma once

#include <QLoggingCategory>

#include "CoreFoundation/CallBarrier.h"

Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

namespace qvdesktop {

using qvcf::SafeCall;

}  // namespace qvdesktop
