// Lets the machine sleep whenever it asks and announces every wake-up with the distributed
// notification ZX_SystemPowerWake. The engine starts it at start-up and stops it at the end.
#pragma once

// Registering twice, or stopping while not registered, only logs the assertion.
void StartSystemPowerWatcher();
void StopSystemPowerWatcher();
