// Tells the clipboard history at once when an action changed the current clipboard, instead of
// at its next poll. The execution manager calls it after every executed action.
#pragma once

void CheckClipboardChanged();

// Makes the check known to the execution manager; whoever starts the engine calls it once.
void RegisterClipboardChangeCheck();
