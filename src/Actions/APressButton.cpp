#include "Actions/APressButton.h"

#include <memory>

#include "Actions/HButtonAndMenuFailure.h"
#include "CFMethods/CFFunctions.h"
#include "Utility/NSStringExtensions.h"
#include "XCAF/XAXApplicationElement.h"
#include "XCAF/XAXWindowElement.h"
#include "XCAF/XErrorHandler.h"
#include "XCAF/XException.h"

namespace {

enum class SearchResult { Pressed, NotPressed };

bool IsButtonRole(CFStringRef inRole) {
  return CFEqual(inRole, CFSTR("AXButton")) || CFEqual(inRole, CFSTR("AXRadioButton")) ||
         CFEqual(inRole, CFSTR("AXCheckBox"));
}

// Depth first in "AXChildren" order: the first enabled button of the title is pressed. A
// disabled one sets the failure text and the search goes on past it and below it.
SearchResult PressButtonBelow(const XAXUIElement& inElement, CFStringRef inName, CFStringRef& ioFailure) {
  CFContainer<CFArrayRef> children(inElement.CopyArrayAttribute(CFSTR("AXChildren")));
  if (children.IsNull()) return SearchResult::NotPressed;
  const CFIndex count = CFArrayGetCount(children.Get());
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(children.Get(), i);
    if (!value || CFGetTypeID(value) != AXUIElementGetTypeID()) continue;
    const XAXUIElement child(static_cast<AXUIElementRef>(value));
    CFContainer<CFStringRef> role(child.CopyStringAttribute(CFSTR("AXRole")));
    if (role.IsNull()) continue;
    if (IsButtonRole(role.Get())) {
      CFContainer<CFStringRef> title(child.CopyStringAttribute(CFSTR("AXTitle")));
      if (title.IsValid() && NSStringZXExtension::equalToStringAllowingOrAndIgnoringDotDotDot(title.Get(), inName)) {
        CFContainer<CFBooleanRef> enabled(child.CopyBooleanAttribute(CFSTR("AXEnabled")));
        if (enabled.IsValid() && !CFBooleanGetValue(enabled.Get())) {
          ioFailure = CFSTR("PressButtonDisabled");
        } else {
          const AXError err = child.PerformAction(CFSTR("AXPress"));
          if (err == kAXErrorSuccess) return SearchResult::Pressed;
          XAssertReport_("err == 0 ", err);
        }
      }
    }
    if (PressButtonBelow(child, inName, ioFailure) == SearchResult::Pressed) return SearchResult::Pressed;
  }
  return SearchResult::NotPressed;
}

}  // namespace

APressButton::APressButton() : mButtonName(CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""))) {}

APressButton::APressButton(const APressButton& inOther)
    : HBaseAction(inOther), mButtonName(inOther.mButtonName), mStopOnFailure(inOther.mStopOnFailure) {}

void APressButton::SetButtonName(CFStringRef inName) {
  mButtonName = CFCS(CFStringCreateCopy(kCFAllocatorDefault, inName ? inName : CFSTR("")));
}

void APressButton::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("ButtonName"), mButtonName.Get());
  outDictionary->SetValue(CFSTR("StopOnFailure"), mStopOnFailure ? kCFBooleanTrue : kCFBooleanFalse);
}

void APressButton::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFStringRef name = NULL;
  if (!inDictionary->Get(CFSTR("ButtonName"), name))
    XThrow(CFSTR("dictionary->Get( CFSTR(\"ButtonName\"), name )"), kXExceptionFailedCheck);
  mButtonName = CFCS(CFStringCreateCopy(kCFAllocatorDefault, name));
  inDictionary->Get(CFSTR("StopOnFailure"), mStopOnFailure, true);
}

CFStringRef APressButton::GetTitle() const {
  CFCS format(CopyLocalizedString(CFSTR("aPressButton_DescriptionFormat")));
  return CreateStringWithFormat(format.Get(), mButtonName.Get());
}

float APressButton::DoAction() {
  CFStringRef failure = CFSTR("PressButtonWindowNotFound");
  float seconds = 0.0f;
  if (!AXAPIEnabled()) {
    failure = CFSTR("PressButtonRequiresAccess");
  } else {
    const XAXApplicationElement application;
    std::unique_ptr<XAXWindowElement> window(application.CreateFocusedWindow());
    if (window) {
      failure = CFSTR("PressButtonButtonNotFound");
      if (PressButtonBelow(*window, mButtonName.Get(), failure) == SearchResult::Pressed) {
        failure = NULL;
        seconds = 5.0f;
      }
    }
  }
  mFailed = false;
  if (failure) {
    CFCS message(CreateStringWithFormat(NSStringZXExtension::localized(failure), mButtonName.Get()));
    XLog("always", CFSTR("%@"), message.Get());
    mFailed = ReportButtonOrMenuFailure(message.Get(), mStopOnFailure);
  }
  return seconds;
}
