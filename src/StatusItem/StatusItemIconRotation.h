// The rotating status-item icon that shows macros are running. The execution manager starts it
// with the first run and stops it after the last.
#pragma once

void StartStatusItemIconRotation();
void StopStatusItemIconRotation();

// Makes the rotation known to the execution manager; whoever starts the engine calls it once.
void RegisterStatusItemIconRotation();
