#include "XCAF/XAppleScript.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstdio>

#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/ZXPreferences.h"

namespace {

int gTimeoutSeconds = 10;

// An error as the interpreter reports it on its standard error, after osascript:
// "START:END: syntax error: MESSAGE (NUMBER)", or "execution error" for one at run time.
struct ScriptError {
  bool compile = false;
  int number = -1;
  int start = 0;
  int end = 0;
  QString message = QStringLiteral("Unknown");
};

ScriptError ParseScriptError(const QString& inErrorOutput) {
  static const QRegularExpression kReport(
      QStringLiteral(R"(^(\d+):(\d+): (syntax|execution) error: (.*?)(?: \((-?\d+)\))?\s*$)"),
      QRegularExpression::MultilineOption);
  ScriptError error;
  const QRegularExpressionMatch match = kReport.match(inErrorOutput);
  if (!match.hasMatch()) {
    const QString text = inErrorOutput.trimmed();
    if (!text.isEmpty()) error.message = text;
    return error;
  }
  error.compile = match.captured(3) == QLatin1String("syntax");
  error.start = match.captured(1).toInt();
  error.end = match.captured(2).toInt();
  error.message = match.captured(4);
  if (match.hasCaptured(5)) error.number = match.captured(5).toInt();
  return error;
}

// The result as UTF-8, or as Mac OS Roman when it is not valid UTF-8; without the line feed
// the interpreter ends it with.
CFStringRef CreateStringFromOutput(QByteArray inOutput) {
  if (inOutput.endsWith('\n')) inOutput.chop(1);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(inOutput);
  if (!utf8.hasError()) return CFStringCreateWithQString(text);
  return CreateStringWithBytes(reinterpret_cast<const UInt8*>(inOutput.constData()), inOutput.size(),
                               kCFStringEncodingMacRoman, false);
}

void WriteToConsole(CFStringRef inFormat, CFStringRef inText) {
  CFCS line(CreateStringWithFormat(inFormat, inText));
  std::fprintf(stderr, "%s\n", QStringFromCFString(line.Get()).toUtf8().constData());
}

void Append(CFMutableStringRef ioResult, CFStringRef inText) {
  if (ioResult && inText) CFStringAppend(ioResult, inText);
}

// The failure as the caller sees it: on the console and in the result.
void ReportFailure(CFMutableStringRef ioResult, CFStringRef inConsoleFormat, CFStringRef inText) {
  WriteToConsole(inConsoleFormat, inText);
  Append(ioResult, inText);
}

}  // namespace

CFStringRef QuoteAppleScriptArgument(CFStringRef inArgument) {
  CFMutableStringRef quoted = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, inArgument ? inArgument : CFSTR(""));
  // Backslashes first, so that the ones added for the quotes are not doubled again.
  quoted->FindAndReplace(CFSTR("\\"), CFSTR("\\\\"), 0);
  quoted->FindAndReplace(CFSTR("\""), CFSTR("\\\""), 0);
  CFStringInsert(quoted, 0, CFSTR("\""));
  CFStringAppend(quoted, CFSTR("\""));
  return quoted;
}

XAppleScript::XAppleScript(CFStringRef inFormat, CFStringRef inArg1, CFStringRef inArg2, CFStringRef inArg3) {
  if (!inArg1) {
    mText.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inFormat ? inFormat : CFSTR("")));
  } else {
    CFCS quoted1(QuoteAppleScriptArgument(inArg1));
    CFCS quoted2(inArg2 ? QuoteAppleScriptArgument(inArg2) : NULL);
    CFCS quoted3(inArg3 ? QuoteAppleScriptArgument(inArg3) : NULL);
    mText.Adopt(CreateStringWithFormat(inFormat, quoted1.Get(), quoted2.Get(), quoted3.Get()));
  }
  XLog("AppleScript", CFSTR("XAppleScript script: %@"), mText.Get());
}

XAppleScript::~XAppleScript() = default;

void XAppleScript::SetTimeoutForTesting(int inSeconds) { gTimeoutSeconds = inSeconds; }

bool XAppleScript::Execute(CFMutableStringRef ioResult) {
  CFCS interpreter;
  ZXPreferences::GetString(kPref_OSAScriptCommand, interpreter, kDefault_OSAScriptCommand);
  const QString program = QStringFromCFString(interpreter.Get());

  QProcess process;
  process.setProgram(program);
  process.start(QIODevice::ReadWrite);
  if (!process.waitForStarted()) {
    CFCS text(CreateStringWithFormat(
        CFSTR("AppleScript cannot run: no interpreter at \"%@\" (the setting OSAScriptCommand)"), interpreter.Get()));
    ReportFailure(ioResult, CFSTR("Script error %@"), text.Get());
    return false;
  }
  process.write(QStringFromCFString(mText.Get()).toUtf8());
  process.closeWriteChannel();
  if (!process.waitForFinished(gTimeoutSeconds * 1000)) {
    process.kill();
    process.waitForFinished(1000);
    CFCS text(CreateStringWithFormat(CFSTR("AppleScript stopped: it did not end within %d seconds"), gTimeoutSeconds));
    ReportFailure(ioResult, CFSTR("Script execute error %@"), text.Get());
    return false;
  }

  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
    CFCS result(CreateStringFromOutput(process.readAllStandardOutput()));
    Append(ioResult, result.Get());
    return true;
  }

  const ScriptError error = ParseScriptError(QString::fromUtf8(process.readAllStandardError()));
  if (error.compile) {
    CFCS format(CreateLocalizedPrintfFormat(CFSTR("XAppleScriptErrorFormat")));
    CFCS message(CFStringCreateWithQString(error.message));
    CFCS text(CreateStringWithFormat(format.Get(), error.number, message.Get(), error.start, error.end));
    Append(ioResult, text.Get());
    return false;
  }
  CFCS format(CreateLocalizedPrintfFormat(CFSTR("XAppleScriptExecuteErrorFormat")));
  CFCS text(CreateStringWithFormat(format.Get(), error.number));
  ReportFailure(ioResult, CFSTR("Script execute error %@"), text.Get());
  return false;
}
