// Puts a text into the front application, in steps over the execution manager's polls: typed
// key by key with the keystroke delay between keys, or pasted through the clipboard and then
// waited for over two clipboard delays, and longer (boundedly) until the application has
// fetched the text, so that what comes next cannot change the clipboard under the paste.
// Characters no key types are typed as "?".
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"
#include "CFMethods/CFContainer.h"

class InsertText {
 public:
  InsertText(bool inPaste, CFStringRef inText);
  InsertText(const InsertText&) = delete;
  InsertText& operator=(const InsertText&) = delete;
  virtual ~InsertText() = default;

  // Pastes, or types the first character.
  virtual void Start();
  // Takes the next step when it is due; true once everything is delivered.
  virtual bool IsDone();
  bool IsPaste() const { return mPaste; }

  // Seconds a run may need: generous for a long text, whose typing takes a keystroke delay per
  // character on top of the usual time-out.
  static double TimeNeeded(bool inPaste, CFIndex inLength);
  // How much longer than its two clipboard delays a paste waits for the text to be fetched.
  static constexpr double kServedWait = 1.0;

 private:
  enum State { kFinished = 0, kPasted = 1, kAfterPaste = 2, kTyping = 3 };
  void TypeNextCharacter();

  bool mPaste;
  CFContainer<CFStringRef> mText;
  // How often the clipboard had been served when the paste was posted.
  UInt64 mServedBefore = 0;
  double mStepTime;
  State mState;
  CFIndex mNextIndex;
};
