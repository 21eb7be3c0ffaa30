// The engine's modules that lower ones must reach make themselves known to them: hide-others, the
// program switcher, the macros' trigger executor, the duplicate chooser, the status icon's
// rotation and the clipboard check. The engine does this before it starts; test programs of the
// engine's modules do it before their first test.
#pragma once

void RegisterEngineModules();
