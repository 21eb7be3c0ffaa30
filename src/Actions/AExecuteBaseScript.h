// The script actions: an AppleScript or a shell script, given as text or as a file, run as a
// child process whose output (with its error output) is then shown: not at all, in a results
// window, briefly, or typed or pasted into the front application. A script that runs too long,
// or whose run is cancelled, ends with its whole process group.
#pragma once

#include <memory>

#include "Actions/HBaseAction.h"
#include "Actions/InsertText.h"
#include "Actions/TempScriptHolder.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "XCAF/XAlias.h"

class AsyncNSTask;

class AExecuteBaseScript : public HBaseAction {
 public:
  enum ScriptKind : SInt32 { kAppleScript = 0, kShellScript = 1 };
  enum DisplayKind : SInt32 { kNone = 0, kWindow = 1, kBriefly = 2, kTyping = 3, kPasting = 4 };

  explicit AExecuteBaseScript(ScriptKind inKind);
  AExecuteBaseScript(const AExecuteBaseScript& inOther);
  // A task still running is stopped with its process group.
  ~AExecuteBaseScript() override;

  // The program and its arguments (a new array of strings, the program first) that run the
  // script file of this execution; NULL with the reason when it cannot be run.
  virtual CFArrayRef CopyCommand(const TempScriptHolder& inScript, CFStringRef* outFailure) const = 0;
  // Whether one trailing line feed of the output is dropped.
  virtual bool StripsTrailingNewline() const = 0;

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  CFStringRef GetTitle() const override;
  XIcon GetDisplayIcon() const override;
  // Starts the script; 10 seconds, or 0 when it could not be started.
  float DoAction() override;
  // Starting the script posts nothing.
  bool StartsRunAtOnce() const override { return true; }
  // Shows the output once it is there; complete when the script has ended and its output has
  // been typed or pasted.
  bool IsActionCompleted() override;
  // The task's report: what it printed, its error output merged in.
  void FinishedWithData(AsyncNSTask* inTask, CFDataRef inData, CFDataRef inError);
  // The usual 20 seconds, and as long again as typing the output needs.
  double TimeoutSeconds() const override;

  bool GetUseText() const { return mUseText; }
  void SetUseText(bool inUseText) { mUseText = inUseText; }
  CFStringRef GetText() const { return mScriptText.Get(); }
  void SetText(CFStringRef inScriptText);
  // NULL when the file does not resolve.
  const FSRef* GetFile() const { return mScriptFile.GetFSRef(); }
  // Use text becomes false when the file resolves, true otherwise.
  void SetFile(const FSRef* inFileRef);
  SInt32 GetDisplayKind() const { return mDisplayKind; }
  void SetDisplayKind(SInt32 inKind) { mDisplayKind = inKind; }
  ScriptKind GetScriptKind() const { return mScriptKind; }
  bool IsRunning() const { return mTask != nullptr; }

 private:
  void ShowResults(CFStringRef inName);
  void Show(SInt32 inKind, CFStringRef inDescription, CFStringRef inText);
  void StopTask();

  // Hands the task's report on to the action; the task knows only this.
  class TaskReceiver;

  ScriptKind mScriptKind;
  CFContainer<CFStringRef> mTypeTitle;
  bool mUseText;
  CFContainer<CFStringRef> mScriptText;
  mutable XAlias mScriptFile;
  SInt32 mDisplayKind;
  std::unique_ptr<TaskReceiver> mReceiver;
  std::shared_ptr<AsyncNSTask> mTask;
  CFContainer<CFDataRef> mOutput;
  std::unique_ptr<TempScriptHolder> mTempScriptHolder;
  std::unique_ptr<InsertText> mInserter;
  CFIndex mInsertedLength = 0;
};

// AppleScript, run by the interpreter the setting OSAScriptCommand names (an absolute path),
// with the script file as its one argument.
class AExecuteAppleScript : public AExecuteBaseScript {
 public:
  AExecuteAppleScript() : AExecuteBaseScript(kAppleScript) {}
  AExecuteAppleScript(const AExecuteAppleScript&) = default;
  CFArrayRef CopyCommand(const TempScriptHolder& inScript, CFStringRef* outFailure) const override;
  bool StripsTrailingNewline() const override { return true; }
  SInt32 GetActionType() const override { return hkaExecuteAppleScript; }
  HBaseAction* Clone() const override { return new AExecuteAppleScript(*this); }
  HBaseAction* CreateNew() const override { return new AExecuteAppleScript; }
};

// A shell script: a file that names its interpreter with #! runs as itself, any other through
// /bin/sh, the file being the one argument; no shell ever reads the path.
class AExecuteShellScript : public AExecuteBaseScript {
 public:
  AExecuteShellScript() : AExecuteBaseScript(kShellScript) {}
  AExecuteShellScript(const AExecuteShellScript&) = default;
  CFArrayRef CopyCommand(const TempScriptHolder& inScript, CFStringRef* outFailure) const override;
  bool StripsTrailingNewline() const override { return false; }
  SInt32 GetActionType() const override { return hkaExecuteShellScript; }
  HBaseAction* Clone() const override { return new AExecuteShellScript(*this); }
  HBaseAction* CreateNew() const override { return new AExecuteShellScript; }
};
