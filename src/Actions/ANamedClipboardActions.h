// The actions that work on the named clipboards without a window: cut, copy or paste through
// one named clipboard, save the current clipboard into one, set the current clipboard from one
// or from an earlier clipboard. A named clipboard is referred to by its identifier and looked
// up anew at each use; the actions never keep a pointer into the named clipboards.
#pragma once

#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"

// The stored reference: "Name" holds the identifier, "RedundandDisplayName" the name the
// clipboard had when the action was saved.
class ANamedClipboardReference {
 public:
  ANamedClipboardReference();
  void Save(CFMutableDictionaryRef outDictionary) const;
  // Resolves the reference; a deleted clipboard falls back to the default one.
  void Load(CFDictionaryRef inDictionary);
  // The clipboard's current name, else the default clipboard's name.
  CFStringRef CopyDisplayName() const;
  CFStringRef GetUID() const { return mUID.Get(); }
  void SetUID(CFStringRef inUID);

 private:
  CFContainer<CFStringRef> mUID;
  CFContainer<CFStringRef> mDisplayName;
};

class AClipboardSwitcherMacroAction : public HBaseAction {
 public:
  enum Operation : UInt32 { kCut = 0, kCopy = 1, kPaste = 2 };

  AClipboardSwitcherMacroAction() : mOperation(kPaste) {}
  // The run state is not copied.
  AClipboardSwitcherMacroAction(const AClipboardSwitcherMacroAction& inOther)
      : HBaseAction(inOther), mOperation(inOther.mOperation), mReference(inOther.mReference) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "Action" that is none of "Cut", "Copy" and "Paste" reads as "Paste".
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AClipboardSwitcherMacroAction(*this); }
  HBaseAction* CreateNew() const override { return new AClipboardSwitcherMacroAction; }
  SInt32 GetActionType() const override { return hkaClipboardSwitcherMacroAction; }
  CFStringRef GetTitle() const override;
  // Paste: the named clipboard goes on the clipboard and the editing paste key is posted (20 s
  // saved). Cut or copy: the editing key is posted; once twice the clipboard delay has passed,
  // the new clipboard is taken into the named clipboard as soon as the clipboard has changed,
  // for a few seconds more at most; a clipboard that never changes is not taken (0 s).
  float DoAction() override;
  bool IsActionCompleted() override;

  UInt32 GetOperation() const { return mOperation; }
  const ANamedClipboardReference& GetReference() const { return mReference; }
  ANamedClipboardReference& GetReference() { return mReference; }
  void SetOperation(UInt32 inOperation) { mOperation = inOperation; }

 private:
  enum Step : SInt32 { kIdle = 0, kPastedWaiting = 1, kCutCopiedWaiting = 2, kPastedSettling = 3 };

  UInt32 mOperation;
  ANamedClipboardReference mReference;
  double mStartTime = 0;
  SInt32 mStep = kIdle;
  // The clipboard's change count when the cut or copy key was posted.
  UInt64 mChangeCountAtKey = 0;
};

class ASaveClipboardToNamedClipboard : public HBaseAction {
 public:
  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override { mReference.Save(outDictionary); }
  void LoadFromDictionary(CFDictionaryRef inDictionary) override { mReference.Load(inDictionary); }
  HBaseAction* Clone() const override { return new ASaveClipboardToNamedClipboard(*this); }
  HBaseAction* CreateNew() const override { return new ASaveClipboardToNamedClipboard; }
  SInt32 GetActionType() const override { return hkaSaveClipboardToNamedClipboard; }
  CFStringRef GetTitle() const override;
  // 20 s; 0 when no named clipboard has the identifier.
  float DoAction() override;

  ANamedClipboardReference& GetReference() { return mReference; }

 private:
  ANamedClipboardReference mReference;
};

class ASetClipboardToNamedClipboard : public HBaseAction {
 public:
  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override { mReference.Save(outDictionary); }
  void LoadFromDictionary(CFDictionaryRef inDictionary) override { mReference.Load(inDictionary); }
  HBaseAction* Clone() const override { return new ASetClipboardToNamedClipboard(*this); }
  HBaseAction* CreateNew() const override { return new ASetClipboardToNamedClipboard; }
  SInt32 GetActionType() const override { return hkaSetClipboardToNamedClipboard; }
  CFStringRef GetTitle() const override;
  // 20 s; 0 when no named clipboard has the identifier.
  float DoAction() override;

  ANamedClipboardReference& GetReference() { return mReference; }

 private:
  ANamedClipboardReference mReference;
};

class ASetClipboardToPastClipboard : public HBaseAction {
 public:
  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // "Past" absent or no number reads as 1.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new ASetClipboardToPastClipboard(*this); }
  HBaseAction* CreateNew() const override { return new ASetClipboardToPastClipboard; }
  SInt32 GetActionType() const override { return hkaSetClipboardToPastClipboard; }
  CFStringRef GetTitle() const override;
  // The history has only the current clipboard: every number from 0 up sets it again (20 s).
  float DoAction() override;

  SInt32 GetPast() const { return mPast; }
  void SetPast(SInt32 inPast) { mPast = inPast; }

 private:
  SInt32 mPast = 1;
};
