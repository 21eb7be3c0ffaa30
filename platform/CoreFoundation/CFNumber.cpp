#include "CoreFoundation/CFNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {
namespace {

// A number holds either a 64-bit integer or a double, and the sized type it was made with.
class Number final : public Object {
 public:
  Number(CFNumberType type, SInt64 i) : Object(kTypeIDNumber), mType(type), mFloat(false), mInt(i) {}
  Number(CFNumberType type, double d) : Object(kTypeIDNumber), mType(type), mFloat(true), mDouble(d) {}

  bool Equal(const Object& other) const override {
    const auto& o = static_cast<const Number&>(other);
    if (!mFloat && !o.mFloat) return mInt == o.mInt;
    if (mFloat && o.mFloat) return mDouble == o.mDouble || (std::isnan(mDouble) && std::isnan(o.mDouble));
    const Number& f = mFloat ? *this : o;
    const Number& i = mFloat ? o : *this;
    SInt64 whole;
    return IntegralValue(f.mDouble, &whole) && whole == i.mInt;
  }
  CFHashCode Hash() const override {
    SInt64 whole;
    if (!mFloat) return static_cast<CFHashCode>(mInt);
    if (IntegralValue(mDouble, &whole)) return static_cast<CFHashCode>(whole);
    UInt64 bits;
    std::memcpy(&bits, &mDouble, sizeof bits);
    return static_cast<CFHashCode>(bits ^ (bits >> 29));
  }
  CFStringRef CopyDescription() const override {
    char text[64];
    if (!mFloat) {
      auto r = std::to_chars(text, text + sizeof text, mInt);
      return CreateStringFromUTF8(std::string_view(text, r.ptr - text));
    }
    if (std::isnan(mDouble)) return CreateStringFromUTF8("nan");
    if (std::isinf(mDouble)) return CreateStringFromUTF8(mDouble > 0 ? "+infinity" : "-infinity");
    auto r = std::to_chars(text, text + sizeof text, mDouble);
    return CreateStringFromUTF8(std::string_view(text, r.ptr - text));
  }

  // True when d is a whole number that a 64-bit integer holds exactly.
  static bool IntegralValue(double d, SInt64* out) {
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    *out = static_cast<SInt64>(d);
    return true;
  }

  const CFNumberType mType;
  const bool mFloat;
  union {
    SInt64 mInt;
    double mDouble;
  };
};

Number* N(CFNumberRef n) { return As<Number>(n); }

CFNumberType Canonical(CFNumberType t) {
  switch (t) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType: return kCFNumberSInt8Type;
    case kCFNumberSInt16Type:
    case kCFNumberShortType: return kCFNumberSInt16Type;
    case kCFNumberSInt32Type:
    case kCFNumberIntType: return kCFNumberSInt32Type;
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType: return kCFNumberSInt64Type;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: return kCFNumberFloat32Type;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType: return kCFNumberFloat64Type;
    default: return 0;
  }
}

template <class T>
bool StoreInteger(const Number* n, void* out) {
  constexpr SInt64 lo = std::numeric_limits<T>::min();
  constexpr SInt64 hi = std::numeric_limits<T>::max();
  if (!n->mFloat) {
    T v = static_cast<T>(n->mInt);
    std::memcpy(out, &v, sizeof v);
    return n->mInt >= lo && n->mInt <= hi;
  }
  double d = n->mDouble;
  T v = 0;
  bool exact = false;
  if (std::isfinite(d)) {
    double t = std::trunc(d);
    if (t < static_cast<double>(lo))
      v = static_cast<T>(lo);
    else if (t >= static_cast<double>(hi) + 1.0)
      v = static_cast<T>(hi);
    else {
      v = static_cast<T>(t);
      exact = (t == d);
    }
  }
  std::memcpy(out, &v, sizeof v);
  return exact;
}

template <class T>
bool StoreFloat(const Number* n, void* out) {
  T v;
  bool exact;
  if (!n->mFloat) {
    v = static_cast<T>(n->mInt);
    long double back = static_cast<long double>(v);
    exact = back == static_cast<long double>(n->mInt);
  } else {
    v = static_cast<T>(n->mDouble);
    exact = static_cast<double>(v) == n->mDouble || std::isnan(n->mDouble);
  }
  std::memcpy(out, &v, sizeof v);
  return exact;
}

class Boolean final : public Object {
 public:
  explicit Boolean(bool value) : Object(kTypeIDBoolean), mValue(value) { MakeImmortal(); }
  CFHashCode Hash() const override { return mValue; }
  CFStringRef CopyDescription() const override { return CreateStringFromUTF8(mValue ? "true" : "false"); }
  const bool mValue;
};

Number* Immortal(double d) {
  auto* n = new Number(kCFNumberFloat64Type, d);
  n->MakeImmortal();
  return n;
}

}  // namespace
}  // namespace qvcf

static qvcf::Boolean gTrue(true);
static qvcf::Boolean gFalse(false);
const CFBooleanRef kCFBooleanTrue = qvcf::ToRef<CFBooleanRef>(&gTrue);
const CFBooleanRef kCFBooleanFalse = qvcf::ToRef<CFBooleanRef>(&gFalse);

const CFNumberRef kCFNumberPositiveInfinity =
    qvcf::ToRef<CFNumberRef>(qvcf::Immortal(std::numeric_limits<double>::infinity()));
const CFNumberRef kCFNumberNegativeInfinity =
    qvcf::ToRef<CFNumberRef>(qvcf::Immortal(-std::numeric_limits<double>::infinity()));
const CFNumberRef kCFNumberNaN = qvcf::ToRef<CFNumberRef>(qvcf::Immortal(std::numeric_limits<double>::quiet_NaN()));

CFTypeID CFBooleanGetTypeID() { return qvcf::kTypeIDBoolean; }
Boolean CFBooleanGetValue(CFBooleanRef boolean) { return boolean && qvcf::As<qvcf::Boolean>(boolean)->mValue; }

CFTypeID CFNumberGetTypeID() { return qvcf::kTypeIDNumber; }

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
  if (!valuePtr) return nullptr;
  CFNumberType type = qvcf::Canonical(theType);
  qvcf::Number* n = nullptr;
  switch (theType) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType: { SInt8 v; std::memcpy(&v, valuePtr, sizeof v); n = new qvcf::Number(type, SInt64(v)); break; }
    case kCFNumberSInt16Type:
    case kCFNumberShortType: { SInt16 v; std::memcpy(&v, valuePtr, sizeof v); n = new qvcf::Number(type, SInt64(v)); break; }
    case kCFNumberSInt32Type:
    case kCFNumberIntType: { SInt32 v; std::memcpy(&v, valuePtr, sizeof v); n = new qvcf::Number(type, SInt64(v)); break; }
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType: { SInt64 v; std::memcpy(&v, valuePtr, sizeof v); n = new qvcf::Number(type, v); break; }
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: { float v; std::memcpy(&v, valuePtr, sizeof v); n = new qvcf::Number(type, double(v)); break; }
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType: { double v; std::memcpy(&v, valuePtr, sizeof v); n = new qvcf::Number(type, v); break; }
    default: return nullptr;
  }
  return qvcf::ToRef<CFNumberRef>(n);
}

CFNumberType CFNumberGetType(CFNumberRef number) { return qvcf::N(number)->mType; }

CFIndex CFNumberGetByteSize(CFNumberRef number) {
  switch (qvcf::N(number)->mType) {
    case kCFNumberSInt8Type: return 1;
    case kCFNumberSInt16Type: return 2;
    case kCFNumberSInt32Type:
    case kCFNumberFloat32Type: return 4;
    default: return 8;
  }
}

Boolean CFNumberIsFloatType(CFNumberRef number) { return qvcf::N(number)->mFloat; }

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
  if (!number || !valuePtr) return false;
  const qvcf::Number* n = qvcf::N(number);
  switch (qvcf::Canonical(theType)) {
    case kCFNumberSInt8Type: return qvcf::StoreInteger<SInt8>(n, valuePtr);
    case kCFNumberSInt16Type: return qvcf::StoreInteger<SInt16>(n, valuePtr);
    case kCFNumberSInt32Type: return qvcf::StoreInteger<SInt32>(n, valuePtr);
    case kCFNumberSInt64Type: return qvcf::StoreInteger<SInt64>(n, valuePtr);
    case kCFNumberFloat32Type: return qvcf::StoreFloat<float>(n, valuePtr);
    case kCFNumberFloat64Type: return qvcf::StoreFloat<double>(n, valuePtr);
    default: return false;
  }
}

CFComparisonResult CFNumberCompare(CFNumberRef number, CFNumberRef otherNumber, void*) {
  const qvcf::Number* a = qvcf::N(number);
  const qvcf::Number* b = qvcf::N(otherNumber);
  if (!a->mFloat && !b->mFloat)
    return a->mInt < b->mInt ? kCFCompareLessThan : (a->mInt > b->mInt ? kCFCompareGreaterThan : kCFCompareEqualTo);
  long double x = a->mFloat ? a->mDouble : static_cast<long double>(a->mInt);
  long double y = b->mFloat ? b->mDouble : static_cast<long double>(b->mInt);
  // NaN sorts below every other number, so that sorting stays a total order.
  bool xn = std::isnan(x), yn = std::isnan(y);
  if (xn || yn) return xn && yn ? kCFCompareEqualTo : (xn ? kCFCompareLessThan : kCFCompareGreaterThan);
  return x < y ? kCFCompareLessThan : (x > y ? kCFCompareGreaterThan : kCFCompareEqualTo);
}
