#include "HTTPServer/ZXWebServer.h"

#include "XCAF/XErrorHandler.h"

void StartWebServer(UInt16 inHTTPPort, UInt16 inHTTPSPort) {
  StopWebServer();
  XLog("WebServer", CFSTR("StartWebServer %d %d"), int(inHTTPPort), int(inHTTPSPort));
}

void StopWebServer() { XLog("WebServer", CFSTR("StopWebServer")); }
