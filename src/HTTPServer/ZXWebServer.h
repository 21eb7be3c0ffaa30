// The web server's process, started and stopped by the engine as its settings say. The process
// itself and its Bonjour services are not built yet.
#pragma once

#include "CoreFoundation/CFBase.h"

// Stops a running web server first.
void StartWebServer(UInt16 inHTTPPort, UInt16 inHTTPSPort);
void StopWebServer();
