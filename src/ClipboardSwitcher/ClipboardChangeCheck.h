// Tells the clipboard history at once when an action changed the current clipboard. The
// execution manager calls the check after every executed action.
#pragma once

// Makes the check known to the execution manager; whoever starts the engine calls it once.
void RegisterClipboardChangeCheck();
