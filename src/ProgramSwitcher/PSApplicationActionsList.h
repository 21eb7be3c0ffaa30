// The program switcher's list as the application actions use it: activating the next
// application by name, and quitting all or the other applications in order of use.
#pragma once

// Makes it known to the actions; whoever starts the engine calls it once.
void PSRegisterApplicationActionsList();
