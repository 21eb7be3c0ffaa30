// The text-factory action: the text of the clipboard goes through a filter, an executable file
// that reads the text on its standard input and writes the result on its standard output, and
// the result becomes the clipboard's plain text. A clipboard without text, or a filter that
// fails, leaves the clipboard as it was and says so.
#pragma once

#include <memory>

#include "Actions/HActionMixins.h"
#include "Actions/HBaseAction.h"
#include "Actions/PrivateTemporaryFile.h"
#include "CFMethods/CFContainer.h"
#include "XCAF/XAlias.h"

class AsyncNSTask;

class AApplyTextFactory : public HBaseAction, public HActionWith1FileInterface {
 public:
  // How long the filter may run before it is stopped with everything it started.
  static constexpr double kFilterTimeout = 15.0;

  AApplyTextFactory();
  AApplyTextFactory(const AApplyTextFactory& inOther);
  ~AApplyTextFactory() override;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AApplyTextFactory(*this); }
  HBaseAction* CreateNew() const override { return new AApplyTextFactory; }
  SInt32 GetActionType() const override { return hkaApplyTextFactory; }
  // Names the factory file.
  CFStringRef GetTitle() const override;
  // Starts the filter on the clipboard text: 10 seconds; 0 when there is no factory file.
  float DoAction() override;
  // Once the filter has ended and its result is on the clipboard (or was refused).
  bool IsActionCompleted() override;

  const FSRef* GetFile() override { return mFile.GetFSRef(); }
  void SetFile(const FSRef& inFile) override { mFile.SetFSRef(inFile); }

 private:
  class FilterReceiver;
  void Finished(AsyncNSTask* inTask, CFDataRef inOutput, CFDataRef inError);
  void Stop();

  mutable XAlias mFile;
  std::unique_ptr<FilterReceiver> mReceiver;
  std::shared_ptr<AsyncNSTask> mTask;
  std::unique_ptr<PrivateTemporaryFile> mInput;
};
