#include "Actions/InsertText.h"

#include "Carbon/EventLoopTimers.h"
#include "CoreGraphics/CGEventPosting.h"
#include "Defines/ZXPreferenceKeys.h"
#include "Utility/SystemDefinedKeys.h"
#include "Utility/UCGRemoteControl.h"
#include "XCAF/XClipboardHistory.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/ZXPreferences.h"

namespace {

// Read by every Start, shared by every inserter.
double gClipboardDelay = kDefault_ClipboardDelay;
double gKeystrokeDelay = kDefault_SimulateKeystrokeDelay;

double Now() { return GetCurrentEventTime(); }

}  // namespace

InsertText::InsertText(bool inPaste, CFStringRef inText)
    : mPaste(inPaste),
      mText(inText ? CFStringCreateCopy(kCFAllocatorDefault, inText) : CFStringCreateWithCString(NULL, "", kCFStringEncodingUTF8)),
      mStepTime(0),
      mState(kFinished),
      mNextIndex(0) {}

double InsertText::TimeNeeded(bool inPaste, CFIndex inLength) {
  constexpr double kBase = 20.0;
  if (inPaste) return kBase;
  float delay = kDefault_SimulateKeystrokeDelay;
  ZXPreferences::GetFloat(kPref_SimulateKeystrokeDelay, &delay, kDefault_SimulateKeystrokeDelay);
  // Each character waits for its delay and then for the next poll of a loaded main loop.
  return kBase + static_cast<double>(inLength) * (2.0 * delay + 0.005);
}

void InsertText::Start() {
  mState = kFinished;
  gClipboardDelay = GetClipboardDelay();
  gKeystrokeDelay = GetSimulateKeystrokeDelay(0, static_cast<UInt16>(kNoKeyCode));
  if (mPaste) {
    if (!SetCurrentClipboardText(mText.Get())) {
      XLog("always", CFSTR("InsertText could not put %ld characters on the clipboard; nothing pasted"),
           static_cast<long>(CFStringGetLength(mText.Get())));
    } else {
      const UInt16 v = SystemDefinedKeys::GetKeyCodeFromUniChar('v');
      XLog("InsertText", CFSTR("InsertText paste %ld characters with key %d"), static_cast<long>(CFStringGetLength(mText.Get())),
           static_cast<int>(v));
      mServedBefore = GetClipboardServedCount();
      SimulateKeystroke(kEditingShortcutModifiers, v, false);
      mState = kPasted;
    }
  } else {
    mNextIndex = 0;
    TypeNextCharacter();
  }
  mStepTime = Now();
}

void InsertText::TypeNextCharacter() {
  const CFIndex length = CFStringGetLength(mText.Get());
  while (mNextIndex < length) {
    const UniChar c = CFStringGetCharacterAtIndex(mText.Get(), mNextIndex++);
    UInt16 keyCode = static_cast<UInt16>(kNoKeyCode), modifiers = 0;
    const bool found = SystemDefinedKeys::GetKeyCodeAndModifiersFromUniChar(c, keyCode, modifiers);
    // The character itself stays out of the log: it may be a password.
    XLog("InsertText", CFSTR("InsertText %d %08X %d"), static_cast<int>(keyCode), static_cast<unsigned>(modifiers),
         found ? 1 : 0);
    if ((found && SimulateTypedCharacter(c)) || SimulateTypedCharacter('?')) {
      mState = kTyping;
      mStepTime = Now();
      return;
    }
  }
  mState = kFinished;
}

bool InsertText::IsDone() {
  const double now = Now();
  switch (mState) {
    case kPasted:
      if (now > mStepTime + gClipboardDelay) {
        mState = kAfterPaste;
        mStepTime = now;
      }
      break;
    case kAfterPaste:
      if (now > mStepTime + gClipboardDelay &&
          (GetClipboardServedCount() > mServedBefore || now > mStepTime + gClipboardDelay + kServedWait))
        mState = kFinished;
      break;
    case kTyping:
      if (now > mStepTime + gKeystrokeDelay) TypeNextCharacter();
      break;
    case kFinished:
      break;
  }
  return mState == kFinished;
}
