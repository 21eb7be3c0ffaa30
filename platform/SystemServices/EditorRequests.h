// The editor's scripting commands, sent as D-Bus methods to its well-known name on the session
// bus. Arguments travel as D-Bus values, never as script text.
#pragma once

#include <functional>
#include <string>

#include "CoreFoundation/CFBase.h"

namespace qvservices {

inline constexpr char kEditorBusName[] = "com.velmont.quorvane.editor";
inline constexpr char kEditorObjectPath[] = "/com/velmont/quorvane/editor";
inline constexpr char kEditorInterface[] = "com.velmont.quorvane.Editor";
// Each command's answer is awaited this long; a hung editor never holds a request longer.
inline constexpr int kEditorReplyTimeoutMs = 1000;

// Sends Activate and, once the editor has answered it, EditMacro with the identifier of a macro
// or macro group. Returns at once; inDone is called on the main loop with "" when both were
// answered, else with the D-Bus error of the first that failed ("name: message").
void AskEditorToEditMacro(CFStringRef inIdentifier, std::function<void(const std::string& inFailure)> inDone);

}  // namespace qvservices
