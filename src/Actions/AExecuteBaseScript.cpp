#include "Actions/AExecuteBaseScript.h"

#include <unistd.h>

#include <QFile>

#include "Actions/DisplayScriptResults.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "Defines/ZXPreferenceKeys.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"
#include "XCAF/ZXPreferences.h"
#include "Utility/AsyncNSTask.h"

namespace {

const CFStringRef kDisplayKindNames[] = {CFSTR("None"), CFSTR("Window"), CFSTR("Briefly"), CFSTR("Typing"),
                                         CFSTR("Pasting"), NULL};

CFStringRef CopyTypeTitle(AExecuteBaseScript::ScriptKind inKind) {
  return CopyLocalizedString(inKind == AExecuteBaseScript::kAppleScript ? CFSTR("zxExecuteAppleScriptType")
                                                                        : CFSTR("zxExecuteShellScriptType"));
}

CFArrayRef CreateCommandArray(const std::vector<std::string>& inParts) {
  CFMutableArrayRef command = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (const std::string& part : inParts) {
    CFCS text(CFStringCreateWithQString(QString::fromStdString(part)));
    CFArrayAppendValue(command, text.Get());
  }
  return command;
}

// The output as text: UTF-8, else Mac OS Roman; NULL when it is neither.
CFStringRef CreateResultText(const UInt8* inBytes, CFIndex inLength) {
  if (CFStringRef text = CFStringCreateWithBytes(kCFAllocatorDefault, inBytes, inLength, kCFStringEncodingUTF8, false))
    return text;
  return CFStringCreateWithBytes(kCFAllocatorDefault, inBytes, inLength, kCFStringEncodingMacRoman, false);
}

}  // namespace

class AExecuteBaseScript::TaskReceiver : public AsyncNSTaskInterface {
 public:
  explicit TaskReceiver(AExecuteBaseScript& inAction) : mAction(inAction) {}
  void FinishedWithData(AsyncNSTask* inTask, CFDataRef inData, CFDataRef inError) override {
    mAction.FinishedWithData(inTask, inData, inError);
  }

 private:
  AExecuteBaseScript& mAction;
};

AExecuteBaseScript::AExecuteBaseScript(ScriptKind inKind)
    : mScriptKind(inKind),
      mTypeTitle(CopyTypeTitle(inKind)),
      mUseText(true),
      mScriptText(CreateEmptyString()),
      mDisplayKind(inKind == kAppleScript ? kNone : kWindow),
      mReceiver(std::make_unique<TaskReceiver>(*this)) {}

AExecuteBaseScript::AExecuteBaseScript(const AExecuteBaseScript& inOther)
    : HBaseAction(inOther),
      mScriptKind(inOther.mScriptKind),
      mTypeTitle(inOther.mTypeTitle),
      mUseText(inOther.mUseText),
      mScriptText(inOther.mScriptText),
      mScriptFile(inOther.mScriptFile),
      mDisplayKind(inOther.mDisplayKind),
      mReceiver(std::make_unique<TaskReceiver>(*this)) {}

AExecuteBaseScript::~AExecuteBaseScript() { StopTask(); }

void AExecuteBaseScript::StopTask() {
  if (!mTask) return;
  // Whatever the script started goes with it: its process group gets SIGTERM, then SIGKILL.
  mTask->SetReceiver(nullptr);
  mTask->Terminate();
  mTask.reset();
}

void AExecuteBaseScript::SetText(CFStringRef inScriptText) {
  XAssert( inScriptText );
  mScriptText.Adopt(inScriptText ? CFStringCreateCopy(kCFAllocatorDefault, inScriptText) : CreateEmptyString());
}

void AExecuteBaseScript::SetFile(const FSRef* inFileRef) {
  XAssert( inFileRef );
  if (!inFileRef) return;
  mScriptFile.SetFSRef(*inFileRef);
  XAssert( mScriptFile.IsResolvable() );
  mUseText = !mScriptFile.IsResolvable();
}

void AExecuteBaseScript::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  mScriptFile.AddToDictionary(outDictionary, CFSTR("File"), CFSTR("NewFile"));
  outDictionary->SetValue(CFSTR("Text"), mScriptText.Get());
  outDictionary->SetValue(CFSTR("UseText"), mUseText);
  outDictionary->SetValue(CFSTR("DisplayKind"), kDisplayKindNames[mDisplayKind]);
}

void AExecuteBaseScript::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mScriptFile.SetFromDictionary(inDictionary, CFSTR("File"), CFSTR("NewFile"));
  CFStringRef text = NULL;
  mScriptText.Adopt(inDictionary->Get(CFSTR("Text"), text) ? CFStringCreateCopy(kCFAllocatorDefault, text)
                                                           : CreateEmptyString());
  inDictionary->Get(CFSTR("UseText"), mUseText, false);
  mDisplayKind = inDictionary->Get(CFSTR("DisplayKind"), kDisplayKindNames, mScriptKind == kAppleScript ? kNone : kWindow);
}

CFStringRef AExecuteBaseScript::GetTitle() const {
  if (mUseText || !mScriptFile.IsResolvable()) {
    CFCS format(CopyLocalizedString(CFSTR("zxExecuteBaseScriptTitle")));
    return CreateStringWithFormat(format.Get(), mTypeTitle.Get());
  }
  CFCS format(CopyLocalizedString(CFSTR("zxExecuteBaseScriptTitleFormat")));
  CFCS name(mScriptFile.CopyDisplayName());
  return CreateStringWithFormat(format.Get(), name.Get(), mTypeTitle.Get());
}

XIcon AExecuteBaseScript::GetDisplayIcon() const {
  if (const FSRef* file = GetFile()) return XIcon(*file, 0);
  return GetIcon();
}

float AExecuteBaseScript::DoAction() {
  XAssert( !mTempScriptHolder );
  CFCS failure;
  try {
    if (mUseText) {
      mTempScriptHolder = std::make_unique<TempScriptHolder>(mScriptText.Get());
    } else {
      const FSRef* file = GetFile();
      XThrowIfNot(file);
      mTempScriptHolder = std::make_unique<TempScriptHolder>(*file);
      XThrowIfNot(!mTempScriptHolder->Path().empty());
    }
    CFStringRef reason = NULL;
    CFContainer<CFArrayRef> command(CopyCommand(*mTempScriptHolder, &reason));
    failure.Adopt(reason);
    XThrowIfNot(command.IsValid() && CFArrayGetCount(command.Get()) > 0);
    const CFIndex count = CFArrayGetCount(command.Get());
    CFMutableArrayRef rest = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 1; i < count; ++i) CFArrayAppendValue(rest, CFArrayGetValueAtIndex(command.Get(), i));
    CFContainer<CFArrayRef> restHeld(rest);
    mTask = AsyncNSTask::InitWithReceiver(mReceiver.get());
    mTask->SetMergeStdErr(true);
    mTask->LaunchWithCommand(static_cast<CFStringRef>(CFArrayGetValueAtIndex(command.Get(), 0)), rest);
    XLog("ExecuteScript", CFSTR("%@ started with %ld arguments"), mTypeTitle.Get(), static_cast<long>(count - 1));
    return 10.0f;
  } catch (const XException& e) {
    CFCS format(CFSTR("Execute %@ Exception"));
    CFCS message(CreateStringWithFormat(format.Get(), mTypeTitle.Get()));
    CFCS reported(failure.IsValid() ? CreateStringWithFormat(CFSTR("%@: %@"), message.Get(), failure.Get())
                                    : CFStringCreateCopy(kCFAllocatorDefault, message.Get()));
    XReportError(reported.Get());
    StopTask();
    // A temporary script that will not run goes at once.
    mTempScriptHolder.reset();
    // A failure is news for the user, never text for their document.
    Show(mDisplayKind == kWindow ? kWindow : kBriefly, NULL, reported.Get());
    return 0.0f;
  }
}

void AExecuteBaseScript::FinishedWithData(AsyncNSTask*, CFDataRef inData, CFDataRef) {
  mOutput.Adopt(inData ? CFDataCreateCopy(kCFAllocatorDefault, inData)
                       : CFDataCreate(kCFAllocatorDefault, NULL, 0));
  if (mTask) mTask->SetReceiver(nullptr);
  mTask.reset();
}

bool AExecuteBaseScript::IsActionCompleted() {
  if (mOutput.IsValid()) {
    CFCS name(mTempScriptHolder ? mTempScriptHolder->CopyDisplayName() : CFStringCreateCopy(NULL, CFSTR("Unknown")));
    ShowResults(name.Get());
    mOutput.Adopt(NULL);
  }
  if (mInserter && mInserter->IsDone()) mInserter.reset();
  return !mTask && !mInserter;
}

double AExecuteBaseScript::TimeoutSeconds() const {
  return HBaseAction::TimeoutSeconds() + (mInserter ? InsertText::TimeNeeded(mInserter->IsPaste(), mInsertedLength) : 0.0);
}

void AExecuteBaseScript::ShowResults(CFStringRef inName) {
  const UInt8* bytes = CFDataGetBytePtr(mOutput.Get());
  CFIndex length = CFDataGetLength(mOutput.Get());
  if (StripsTrailingNewline() && length > 0 && bytes[length - 1] == 10) --length;
  if (length == 0) return;
  CFCS description;
  if (inName) {
    CFCS format(CopyLocalizedString(CFSTR("zxExecuteBaseScriptFileFormatResultsDescription")));
    description.Adopt(CreateStringWithFormat(format.Get(), inName));
  } else {
    description.Adopt(CopyLocalizedString(CFSTR("zxExecuteBaseScriptTextScriptResultsDescription")));
  }
  CFCS results(CreateResultText(bytes, length));
  XAssert( results.IsValid() );
  if (!results.IsValid()) return;
  Show(mDisplayKind, description.Get(), results.Get());
}

void AExecuteBaseScript::Show(SInt32 inKind, CFStringRef inDescription, CFStringRef inText) {
  if (inKind == kTyping || inKind == kPasting) {
    mInsertedLength = CFStringGetLength(inText);
    mInserter = std::make_unique<InsertText>(inKind == kPasting, inText);
    mInserter->Start();
    return;
  }
  CFCS format(CopyLocalizedString(CFSTR("zxExecuteBaseScriptResultsTitle")));
  CFCS title(CreateStringWithFormat(format.Get(), mTypeTitle.Get()));
  DisplayScriptResults(inKind, title.Get(), inDescription, inText);
}

CFArrayRef AExecuteAppleScript::CopyCommand(const TempScriptHolder& inScript, CFStringRef* outFailure) const {
  CFCS interpreter;
  ZXPreferences::GetString(kPref_OSAScriptCommand, interpreter, kDefault_OSAScriptCommand);
  const std::string program = QStringFromCFString(interpreter.Get()).toStdString();
  // Only a program named by its absolute path, never one looked up or read by a shell.
  if (program.empty() || program[0] != '/' || access(program.c_str(), X_OK) != 0) {
    if (outFailure)
      *outFailure = CreateStringWithFormat(CFSTR("no AppleScript interpreter at \"%@\" (the setting OSAScriptCommand)"),
                                           interpreter.Get());
    return NULL;
  }
  return CreateCommandArray({program, inScript.Path()});
}

CFArrayRef AExecuteShellScript::CopyCommand(const TempScriptHolder& inScript, CFStringRef* outFailure) const {
  bool namesInterpreter = inScript.TextNamesInterpreter();
  // The user's own file is read for its first line; a temporary one was just written from the text.
  if (!inScript.IsTemporary()) {
    QFile file(QString::fromStdString(inScript.Path()));
    if (!file.open(QIODevice::ReadOnly)) {
      if (outFailure) *outFailure = CreateStringWithFormat(CFSTR("the script file cannot be read"));
      return NULL;
    }
    namesInterpreter = file.read(2) == "#!";
  }
  if (namesInterpreter && access(inScript.Path().c_str(), X_OK) == 0) return CreateCommandArray({inScript.Path()});
  return CreateCommandArray({"/bin/sh", inScript.Path()});
}
