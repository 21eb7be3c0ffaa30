// The status item in the tray and its menu. Only its creation and removal are here so far.
#pragma once

// Nothing happens when it exists already.
void CreateStatusItemController();
// Nothing happens when there is none.
void DestroyStatusItemController();
