#include "ClipboardSwitcher/ClipboardChangeCheck.h"

// Without a clipboard watcher there is no history to tell; the clipboard history takes this
// over when it is built.
void CheckClipboardChanged() {}
