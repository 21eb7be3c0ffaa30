#include "StatusItem/StatusItemIconRotation.h"

// Without a status item there is no icon to turn; the status item's controller takes these
// over when it is built.
void StartStatusItemIconRotation() {}
void StopStatusItemIconRotation() {}
