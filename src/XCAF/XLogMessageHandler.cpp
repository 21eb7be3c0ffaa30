#include "XCAF/XLogMessageHandler.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#include "CoreFoundation/CFQt.h"
#include "XCAF/XErrorHandler.h"

namespace {

QtMessageHandler gQtHandler = nullptr;

// Set while a line is written, so that anything the writing itself logs goes to Qt's output
// instead of back into the writer.
thread_local bool tWriting = false;

bool IsProductCategory(const char* inCategory) { return inCategory && std::strncmp(inCategory, "qv.", 3) == 0; }

void PassToQt(QtMsgType inType, const QMessageLogContext& inContext, const QString& inMessage) {
  if (gQtHandler)
    gQtHandler(inType, inContext, inMessage);
  else
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(inType, inContext, inMessage)));
}

void WriteToProductLog(QtMsgType inType, const QMessageLogContext& inContext, const QString& inMessage) {
  if (!IsProductCategory(inContext.category) || tWriting) {
    PassToQt(inType, inContext, inMessage);
    return;
  }
  tWriting = true;
  try {
    CFStringRef message = CFStringCreateWithQString(inMessage);
    XLogLine(inType != QtDebugMsg && inType != QtInfoMsg, message);
    CFRelease(message);
  } catch (...) {
    // Out of memory: the line is lost, and nothing unwinds into Qt.
  }
  tWriting = false;
}

}  // namespace

void XInstallLogMessageHandler() {
  static const bool sInstalled = (gQtHandler = qInstallMessageHandler(WriteToProductLog), true);
  (void) sInstalled;
}
