// Opening a file with its default application, a settings panel of the desktop, or a URL with
// the default application for its scheme; the macro then waits until the opening application
// is in front, or for a short delay after opening a file.
#pragma once

#include "Actions/HActionMixins.h"
#include "Actions/HBaseAction.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/Processes.h"
#include "XCAF/XAlias.h"

// The file behind the file mixin, stored under "File" (alias record) and "NewFile" (path).
class HOneFileAction : public HBaseAction, public HActionWith1FileInterface {
 public:
  HOneFileAction() = default;
  HOneFileAction(const HOneFileAction& inOther) : HBaseAction(inOther), HActionWith1FileInterface(), mFile(inOther.mFile) {}

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // The path is preferred, the alias record is the fallback; neither resolving leaves no file.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  const FSRef* GetFile() override { return mFile.GetFSRef(); }
  void SetFile(const FSRef& inFile) override { mFile.SetFSRef(inFile); }
  // The file's own icon when it resolves, else the type icon.
  XIcon GetDisplayIcon() const override;

 protected:
  mutable XAlias mFile;  // resolving refreshes its cache
};

class AOpen1File : public HOneFileAction {
 public:
  HBaseAction* Clone() const override { return new AOpen1File(*this); }
  HBaseAction* CreateNew() const override { return new AOpen1File; }
  SInt32 GetActionType() const override { return hkaOpen1File; }
  CFStringRef GetTitle() const override;
  float DoAction() override;
  // Once the OpenFileDelay preference has passed since the open.
  bool IsActionCompleted() override;

 private:
  double mStartTime = 0;
};

// A settings panel is the desktop entry of that panel; opening it starts (or brings forward) the
// settings application, which is "in front" once its window is active.
class AOpenPrefPane : public HOneFileAction {
 public:
  HBaseAction* Clone() const override { return new AOpenPrefPane(*this); }
  HBaseAction* CreateNew() const override { return new AOpenPrefPane; }
  SInt32 GetActionType() const override { return hkaSystemPrefPane; }
  CFStringRef GetTitle() const override;
  float DoAction() override;
  // When the settings application it opened is in front; at once when it opened nothing.
  bool IsActionCompleted() override;

 private:
  bool mOpened = false;
  ProcessSerialNumber mOpenedPSN = {0, kNoProcess};
};

class AOpenURL : public HBaseAction {
 public:
  // The localised default URL.
  AOpenURL();
  // The copy's URL is the absolute form of the source's.
  AOpenURL(const AOpenURL& inOther);

  void SaveToDictionary(CFMutableDictionaryRef outDictionary) const override;
  // An empty or missing "URL" is the default; a text that is no URL leaves no URL.
  void LoadFromDictionary(CFDictionaryRef inDictionary) override;
  HBaseAction* Clone() const override { return new AOpenURL(*this); }
  HBaseAction* CreateNew() const override { return new AOpenURL; }
  SInt32 GetActionType() const override { return hkaOpenURL; }
  CFStringRef GetTitle() const override;
  // 10 seconds and a quarter for each character of the URL, whether it opened or not.
  float DoAction() override;
  // When the default application for the URL is in front; at once when nothing was opened.
  bool IsActionCompleted() override;

  CFURLRef GetURL() const { return mURL.Get(); }

 private:
  void SetURLText(CFStringRef inText);

  CFContainer<CFURLRef> mURL;
  bool mOpened = false;
};
