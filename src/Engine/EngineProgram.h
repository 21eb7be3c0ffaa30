// The engine program's whole run, from its arguments to its exit status: the registrations of
// the higher modules, the desktop, the application delegate's start, the main loop and the
// shutdown order. The engine's main is this and nothing else.
#pragma once

#include <functional>

// inAfterStart runs once the delegate has started the engine, before the main loop; it is not
// run when the engine does not start.
int RunEngineProgram(int argc, char** argv, const std::function<void()>& inAfterStart = {});
