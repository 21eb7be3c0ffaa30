// The engine program: a background application with no main window and no task-bar entry.
//
//   Quorvane Engine [--login-item]
//
// --login-item: the session's autostart entry started it at login.
#include "Engine/EngineProgram.h"

int main(int argc, char** argv) { return RunEngineProgram(argc, argv); }
