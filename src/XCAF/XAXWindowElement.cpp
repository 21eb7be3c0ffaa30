#include "XCAF/XAXWindowElement.h"

#include "Accessibility/AXWindowIcons.h"
#include "Carbon/Icons.h"

namespace {

void PressButton(const XAXUIElement& inWindow, CFStringRef inButton) {
  if (AXUIElementRef button = inWindow.CopyElementAttribute(inButton)) {
    button->PerformAction(CFSTR("AXPress"));
    CFRelease(button);
  }
}

}  // namespace

XAXWindowElement::XAXWindowElement(const XAXWindowElement& inOther) : XAXUIElement(inOther) {
  if (inOther.mpIcon) mpIcon = std::make_unique<XIcon>(*inOther.mpIcon);
}

XAXWindowElement& XAXWindowElement::operator=(const XAXWindowElement& inOther) {
  if (this == &inOther) return *this;
  XAXUIElement::operator=(inOther);
  mpIcon.reset();
  return *this;
}

XAXWindowElement::~XAXWindowElement() = default;

bool XAXWindowElement::IsMinimized() const {
  CFBooleanRef value = CopyBooleanAttribute(CFSTR("AXMinimized"));
  if (!value) return false;
  const bool minimized = CFBooleanGetValue(value);
  CFRelease(value);
  return minimized;
}

bool XAXWindowElement::IsMain() const {
  CFTypeRef main = CopyAttributeValue(CFSTR("AXMain"));
  CFTypeRef value = main ? main : CopyAttributeValue(CFSTR("AXFocused"));
  bool result = false;
  if (value && CFGetTypeID(value) == CFBooleanGetTypeID()) result = CFBooleanGetValue(static_cast<CFBooleanRef>(value));
  if (value) CFRelease(value);
  return result;
}

AXError XAXWindowElement::SetMinimized(bool inMinimized) const {
  return SetAttributeValue(CFSTR("AXMinimized"), inMinimized ? kCFBooleanTrue : kCFBooleanFalse);
}

AXError XAXWindowElement::SetMain() const { return SetAttributeValue(CFSTR("AXMain"), kCFBooleanTrue); }

void XAXWindowElement::PressZoomButton() const { PressButton(*this, CFSTR("AXZoomButton")); }
void XAXWindowElement::PressCloseButton() const { PressButton(*this, CFSTR("AXCloseButton")); }

XIcon* XAXWindowElement::GetIcon() {
  if (mpIcon) return mpIcon.get();
  // No document proxy stands in a window's title bar here; a window's own icon comes first.
  const QIcon own = qvax::WindowIconImage(mElementRef);
  if (!own.isNull())
    mpIcon = std::make_unique<XIcon>(own);
  else if (IsMinimized())
    mpIcon = std::make_unique<XIcon>(MakeOSType("zQVE"), MakeOSType("MinW"));
  if (!mpIcon || !mpIcon->Defined()) mpIcon = std::make_unique<XIcon>(kSystemIconsCreator, MakeOSType("gwin"));
  return mpIcon.get();
}
