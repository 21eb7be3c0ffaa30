#include "Actions/AApplyTextFactory.h"

#include <unistd.h>

#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Utility/AsyncNSTask.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XCoreFoundation.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

class AApplyTextFactory::FilterReceiver : public AsyncNSTaskInterface {
 public:
  explicit FilterReceiver(AApplyTextFactory& inAction) : mAction(inAction) {}
  void FinishedWithData(AsyncNSTask* inTask, CFDataRef inData, CFDataRef inError) override {
    mAction.Finished(inTask, inData, inError);
  }

 private:
  AApplyTextFactory& mAction;
};

AApplyTextFactory::AApplyTextFactory() : mReceiver(std::make_unique<FilterReceiver>(*this)) {}

AApplyTextFactory::AApplyTextFactory(const AApplyTextFactory& inOther)
    : HBaseAction(inOther),
      HActionWith1FileInterface(),
      mFile(inOther.mFile),
      mReceiver(std::make_unique<FilterReceiver>(*this)) {}

AApplyTextFactory::~AApplyTextFactory() { Stop(); }

void AApplyTextFactory::Stop() {
  if (!mTask) return;
  mTask->SetReceiver(nullptr);
  mTask->Terminate();
  mTask.reset();
}

void AApplyTextFactory::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  mFile.AddToDictionary(outDictionary, CFSTR("File"), CFSTR("NewFile"));
}

void AApplyTextFactory::LoadFromDictionary(CFDictionaryRef inDictionary) {
  mFile.SetFromDictionary(inDictionary, CFSTR("File"), CFSTR("NewFile"));
}

CFStringRef AApplyTextFactory::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("zxApplyTextFactoryTitleFormat")));
  CFCS name(mFile.CopyDisplayName());
  return CreateStringWithFormat(format.Get(), name.Get());
}

float AApplyTextFactory::DoAction() {
  CFStringRef path = mFile.GetPath();
  if (!mFile.GetFSRef() || !path) {
    XLog("always", CFSTR("ApplyTextFactory: the factory file cannot be found; the clipboard is left as it was"));
    return 0.0f;
  }
  const std::string program = QStringFromCFString(path).toStdString();
  try {
    CFCS text(CopyCurrentClipboardText());
    if (!text.IsValid()) {
      XReportError(CFSTR("ApplyTextFactory: the clipboard holds no text; it is left as it was"));
      return 10.0f;
    }
    if (access(program.c_str(), X_OK) != 0) {
      XReportError(CFSTR("ApplyTextFactory: the factory file is not executable; the clipboard is left as it was"));
      return 10.0f;
    }
    mInput = std::make_unique<PrivateTemporaryFile>("Zembrix-Clipboard-", ".txt", 0600,
                                                    QStringFromCFString(text.Get()).toStdString());
    mTask = AsyncNSTask::InitWithReceiver(mReceiver.get());
    mTask->SetStandardInputFile(mInput->Path());
    mTask->SetTimeout(kFilterTimeout);
    CFContainer<CFArrayRef> noArguments(CFArrayCreate(kCFAllocatorDefault, NULL, 0, &kCFTypeArrayCallBacks));
    mTask->LaunchWithCommand(path, noArguments.Get());
  } catch (const XException& e) {
    XLogUncaughtException(e, CFSTR("AApplyTextFactory::DoAction()"));
    Stop();
    mInput.reset();
  }
  return 10.0f;
}

void AApplyTextFactory::Finished(AsyncNSTask* inTask, CFDataRef inOutput, CFDataRef inError) {
  const bool succeeded = inTask && inTask->Succeeded();
  mTask->SetReceiver(nullptr);
  mTask.reset();
  mInput.reset();
  CFCS result(succeeded && inOutput ? CFStringCreateWithBytes(kCFAllocatorDefault, CFDataGetBytePtr(inOutput),
                                                              CFDataGetLength(inOutput), kCFStringEncodingUTF8, false)
                                    : NULL);
  if (!result.IsValid()) {
    XReportError(CFSTR("ApplyTextFactory: the factory failed; the clipboard is left as it was"));
    if (inError && CFDataGetLength(inError) > 0)
      XLog("always", CFSTR("ApplyTextFactory: the factory reported %ld bytes of errors"),
           static_cast<long>(CFDataGetLength(inError)));
    return;
  }
  if (!SetCurrentClipboardText(result.Get()))
    XReportError(CFSTR("ApplyTextFactory: the result could not be put on the clipboard"));
}

bool AApplyTextFactory::IsActionCompleted() { return !mTask; }
