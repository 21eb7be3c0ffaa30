// The editor application around the engine: the engine bundle, "Quorvane Engine.app", sits in
// the editor bundle's Contents/Resources folder.
#pragma once

#include "CoreFoundation/CFBase.h"

extern const CFStringRef zxEngineAppName;

// The editor bundle's URL (the caller releases it), NULL when this program is not inside one.
CFURLRef CopyEditorApplicationURL();
// Brings the editor to the front, starting it when it does not run; nothing without an editor.
void OpenEditorApplication();
