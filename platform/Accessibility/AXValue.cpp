#include "Accessibility/AXValue.h"

#include "CoreFoundation/internal/CFRuntime.h"

namespace {

// Distinct from the CoreFoundation layer's type identifiers and from the elements'.
constexpr CFTypeID kTypeIDAXValue = 65;

class ValueObject : public qvcf::Object {
 public:
  ValueObject(AXValueType inType, CGRect inRect) : Object(kTypeIDAXValue), mType(inType), mRect(inRect) {}
  bool Equal(const Object& inOther) const override {
    const auto& other = static_cast<const ValueObject&>(inOther);
    return other.mType == mType && other.mRect.origin.x == mRect.origin.x && other.mRect.origin.y == mRect.origin.y &&
           other.mRect.size.width == mRect.size.width && other.mRect.size.height == mRect.size.height;
  }
  AXValueType mType;
  CGRect mRect;  // a point in the origin, a size in the size
};

}  // namespace

CFTypeID AXValueGetTypeID() { return kTypeIDAXValue; }

AXValueRef AXValueCreate(AXValueType inType, const void* inValue) {
  if (!inValue) return nullptr;
  CGRect rect{};
  switch (inType) {
    case kAXValueCGPointType: rect.origin = *static_cast<const CGPoint*>(inValue); break;
    case kAXValueCGSizeType: rect.size = *static_cast<const CGSize*>(inValue); break;
    case kAXValueCGRectType: rect = *static_cast<const CGRect*>(inValue); break;
    default: return nullptr;
  }
  return qvcf::ToRef<AXValueRef>(new ValueObject(inType, rect));
}

AXValueType AXValueGetType(AXValueRef inValue) {
  return qvcf::IsType(inValue, kTypeIDAXValue) ? qvcf::As<ValueObject>(inValue)->mType : kAXValueIllegalType;
}

Boolean AXValueGetValue(AXValueRef inValue, AXValueType inType, void* outValue) {
  if (!outValue || AXValueGetType(inValue) != inType || inType == kAXValueIllegalType) return false;
  const CGRect& rect = qvcf::As<ValueObject>(inValue)->mRect;
  switch (inType) {
    case kAXValueCGPointType: *static_cast<CGPoint*>(outValue) = rect.origin; break;
    case kAXValueCGSizeType: *static_cast<CGSize*>(outValue) = rect.size; break;
    case kAXValueCGRectType: *static_cast<CGRect*>(outValue) = rect; break;
    default: return false;
  }
  return true;
}
