// One log: the platform layers log through Qt's categories ("qv.desktop", "qv.notifications",
// "qv.uncaught", ...), and this handler writes those into the product's log with the same line
// format as XLog. Warnings and worse get the console copy that "always" lines get. Messages of
// every other category keep Qt's own output.
#pragma once

// Installs the handler; each program calls it once at start, before anything logs. A second
// call changes nothing.
void XInstallLogMessageHandler();
