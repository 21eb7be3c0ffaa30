// The application identifiers' hide-others, done with the switcher's list of the running
// applications in order of use: every entry but the kept application is marked hidden, the
// excluded applications are left out when asked, and the change is committed.
#pragma once

// Makes it known to the application identifiers; whoever starts the engine calls it once.
void PSRegisterHideOthers();
