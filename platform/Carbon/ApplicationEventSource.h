// Feeds the application event target with the desktop's application events: kEventAppLaunched,
// kEventAppTerminated and kEventAppFrontSwitched of class kEventClassApplication, each with the
// process as kEventParamProcessID (typeProcessSerialNumber). A front switch to no application
// at all carries no process parameter. Events are sent synchronously with the desktop's own
// change, in the order the desktop reports them.
#pragma once

// Follows the current desktop from now on, replacing any desktop followed before; nothing
// happens without a desktop.
void StartApplicationEventSource();
void StopApplicationEventSource();
