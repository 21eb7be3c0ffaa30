#include "Actions/ASpecificApplicationActions.h"

#include "Actions/HFailedCallReport.h"
#include "Carbon/OSTypes.h"
#include "XCAF/XProcessSerialNumberList.h"
#include "XCAF/XRunningApplicationsList.h"

XIcon AQuitSpecificApp::GetDisplayIcon() const {
  if (!mApplication.IsInitialized()) return GetIcon();
  return XIcon(mApplication.GetIcon(), XIcon(MakeOSType("zQVE"), MakeOSType("QAPP")));
}

float AQuitSpecificApp::DoAction() {
  FSRef file;
  if (!FindApplicationFile(&file)) return 4.0f;
  XProcessSerialNumberList list;
  list.Refresh(true);
  const CFIndex index = list.IndexOfBundle(file);
  if (index >= 0) {
    const OSStatus err = XProcessSerialNumberList::SendProcessQuitAE(&list[index]);
    if (err != noErr) ReportFailedCall("XProcessSerialNumberList::SendProcessQuitAE( &list[index] )", err);
  }
  return 4.0f;
}

float AHideSpecificApp::DoAction() {
  FSRef file;
  ProcessSerialNumber psn;
  bool backgroundOnly = false;
  if (FindApplicationFile(&file) &&
      XRunningApplicationsList::FindProcessByBundle(XRunningApplicationsList::kTakeListed, file, &psn, &backgroundOnly))
    ShowHideProcess(&psn, false);
  return 20.0f;
}

float AShowSpecificApp::DoAction() {
  FSRef file;
  ProcessSerialNumber psn;
  bool backgroundOnly = false;
  if (FindApplicationFile(&file) &&
      XRunningApplicationsList::FindProcessByBundle(XRunningApplicationsList::kTakeListed, file, &psn, &backgroundOnly) &&
      !IsProcessVisible(&psn))
    ShowHideProcess(&psn, true);
  return 20.0f;
}
