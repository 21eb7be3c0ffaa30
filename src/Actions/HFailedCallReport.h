// A failed system call that an action reports and carries on from, written as the failed
// assertion of the call's own text ("SetFrontProcess( &psn ) == 0 ") with its status, for calls
// whose result the action has already taken.
#pragma once

#include "CFMethods/XAssert.h"

#define ReportFailedCall(text, status) XReportAssertion(text " == 0 ", __FILE__, __LINE__, static_cast<int>(status))
