// Tells the clipboard history at once when an action changed the current clipboard, instead of
// at its next poll. The execution manager calls it after every executed action.
#pragma once

void CheckClipboardChanged();
