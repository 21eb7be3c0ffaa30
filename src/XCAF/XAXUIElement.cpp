#include "XCAF/XAXUIElement.h"

namespace {

CFTypeRef KeepIfType(CFTypeRef inValue, CFTypeID inType) {
  if (inValue && CFGetTypeID(inValue) != inType) {
    CFRelease(inValue);
    return NULL;
  }
  return inValue;
}

}  // namespace

XAXUIElement::XAXUIElement(AXUIElementRef inElementRef) : mElementRef(inElementRef) {
  XAssert( inElementRef != __null );
  if (mElementRef) CFRetain(mElementRef);
}

XAXUIElement::XAXUIElement(const XAXUIElement& inObj) : mElementRef(inObj.mElementRef) {
  if (mElementRef) CFRetain(mElementRef);
}

XAXUIElement& XAXUIElement::operator=(const XAXUIElement& inObj) {
  XAssert( mElementRef != __null );
  XAssert( inObj.mElementRef != __null );
  if (this == &inObj || mElementRef == inObj.mElementRef) return *this;
  if (inObj.mElementRef) CFRetain(inObj.mElementRef);
  if (mElementRef) CFRelease(mElementRef);
  mElementRef = inObj.mElementRef;
  return *this;
}

XAXUIElement::~XAXUIElement() {
  if (mElementRef) CFRelease(mElementRef);
}

void XAXUIElement::Adopt(AXUIElementRef inElementRef) {
  if (mElementRef) CFRelease(mElementRef);
  mElementRef = inElementRef;
}

bool XAXUIElement::IsEqual(const XAXUIElement& inOther) const { return CFEqual(mElementRef, inOther.mElementRef); }

CFStringRef XAXUIElement::CopyTitle() const { return CopyStringAttribute(CFSTR("AXTitle")); }

CFTypeRef XAXUIElement::CopyAttributeValue(CFStringRef inAttribute) const {
  // A holder left without an element (its process had gone) answers nothing.
  return mElementRef ? mElementRef->CopyAttributeValue(inAttribute) : NULL;
}

CFStringRef XAXUIElement::CopyStringAttribute(CFStringRef inAttribute) const {
  return static_cast<CFStringRef>(KeepIfType(CopyAttributeValue(inAttribute), CFStringGetTypeID()));
}

CFArrayRef XAXUIElement::CopyArrayAttribute(CFStringRef inAttribute) const {
  return static_cast<CFArrayRef>(KeepIfType(CopyAttributeValue(inAttribute), CFArrayGetTypeID()));
}

CFBooleanRef XAXUIElement::CopyBooleanAttribute(CFStringRef inAttribute) const {
  return static_cast<CFBooleanRef>(KeepIfType(CopyAttributeValue(inAttribute), CFBooleanGetTypeID()));
}

AXUIElementRef XAXUIElement::CopyElementAttribute(CFStringRef inAttribute) const {
  return static_cast<AXUIElementRef>(KeepIfType(CopyAttributeValue(inAttribute), AXUIElementGetTypeID()));
}

AXError XAXUIElement::SetAttributeValue(CFStringRef inAttribute, CFTypeRef inValue) const {
  return mElementRef ? mElementRef->SetAttributeValue(inAttribute, inValue) : kAXErrorInvalidUIElement;
}

AXValueRef XAXUIElement::CopyAXValueAttribute(CFStringRef inAttribute) const {
  return static_cast<AXValueRef>(KeepIfType(CopyAttributeValue(inAttribute), AXValueGetTypeID()));
}

bool XAXUIElement::GetSize(CGSize& outSize) const {
  AXValueRef value = CopyAXValueAttribute(CFSTR("AXSize"));
  if (!value) return false;
  const bool ok = AXValueGetValue(value, kAXValueCGSizeType, &outSize);
  CFRelease(value);
  return ok;
}

bool XAXUIElement::GetPosition(CGPoint& outPosition) const {
  AXValueRef value = CopyAXValueAttribute(CFSTR("AXPosition"));
  if (!value) return false;
  AXValueGetValue(value, kAXValueCGPointType, &outPosition);
  CFRelease(value);
  return true;  // whenever the attribute was a value at all
}

bool XAXUIElement::SetSize(CGSize inSize) const {
  AXValueRef value = AXValueCreate(kAXValueCGSizeType, &inSize);
  if (!value) return false;
  const bool ok = SetAttributeValue(CFSTR("AXSize"), value) == kAXErrorSuccess;
  CFRelease(value);
  return ok;
}

bool XAXUIElement::SetPosition(CGPoint inPosition) const {
  AXValueRef value = AXValueCreate(kAXValueCGPointType, &inPosition);
  if (!value) return false;
  const bool ok = SetAttributeValue(CFSTR("AXPosition"), value) == kAXErrorSuccess;
  CFRelease(value);
  return ok;
}
