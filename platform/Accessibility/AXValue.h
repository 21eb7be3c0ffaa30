// Points, sizes and rectangles as accessibility attribute values ("AXPosition", "AXSize"), in
// the coordinates of the whole desktop with y growing downwards, as the window manager gives
// them.
#pragma once

#include "CoreFoundation/CoreFoundation.h"
#include "CoreGraphics/CGGeometry.h"

struct __AXValue;
typedef const __AXValue* AXValueRef;

typedef enum : UInt32 {
  kAXValueIllegalType = 0,
  kAXValueCGPointType = 1,
  kAXValueCGSizeType = 2,
  kAXValueCGRectType = 3,
} AXValueType;

CFTypeID AXValueGetTypeID();
// inValue points to a CGPoint, CGSize or CGRect as the type says; NULL for another type. The
// caller releases the value.
AXValueRef AXValueCreate(AXValueType inType, const void* inValue);
AXValueType AXValueGetType(AXValueRef inValue);
// False when the value holds another type.
Boolean AXValueGetValue(AXValueRef inValue, AXValueType inType, void* outValue);
