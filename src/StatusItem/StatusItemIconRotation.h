// The rotating status-item icon that shows macros are running. The execution manager starts it
// with the first run and stops it after the last.
#pragma once

void StartStatusItemIconRotation();
void StopStatusItemIconRotation();
