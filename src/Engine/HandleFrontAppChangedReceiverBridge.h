// A front-application receiver that hands each change to a function, for owners that are not
// receivers themselves (the application delegate).
#pragma once

#include <functional>

#include "XCAF/XRunningApplicationsList.h"

class HandleFrontAppChangedReceiverBridge : public HandleFrontAppChangedReceiver {
 public:
  using Forward = std::function<void(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront)>;
  explicit HandleFrontAppChangedReceiverBridge(Forward inForward) : mForward(std::move(inForward)) {}
  void HandleFrontAppChanged(const ProcessSerialNumber& inNewFront, const ProcessSerialNumber& inPreviousFront) override {
    mForward(inNewFront, inPreviousFront);
  }

 private:
  Forward mForward;
};
