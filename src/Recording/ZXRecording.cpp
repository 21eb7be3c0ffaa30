#include "Recording/ZXRecording.h"

#include "CFMethods/XAssert.h"
#include "XCAF/XErrorHandler.h"

namespace {

bool gRecordingObserver = false;
bool gStopRecordingObserver = false;

}  // namespace

void CreateRecordingObserver() {
  XAssert(!gRecordingObserver);
  gRecordingObserver = true;
  XLog("Recording", CFSTR("CreateRecordingObserver"));
}

void CreateStopRecordingObserver() {
  XAssert(!gStopRecordingObserver);
  gStopRecordingObserver = true;
  XLog("Recording", CFSTR("CreateStopRecordingObserver"));
}

void DeleteRecordingObserver() {
  gRecordingObserver = false;
  XLog("Recording", CFSTR("DeleteRecordingObserver"));
}

void StopRecorderDomain() {
  DeleteAllRecorders();
  gStopRecordingObserver = false;
  XLog("Recording", CFSTR("StopRecorderDomain"));
}

void DeleteAllRecorders() { XLog("Recording", CFSTR("DeleteAllRecorders")); }
