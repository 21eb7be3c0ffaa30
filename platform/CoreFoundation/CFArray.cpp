#include "CoreFoundation/CFArray.h"

#include <algorithm>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {
namespace {

class Array final : public Object {
 public:
  Array(const CFArrayCallBacks* callBacks, bool isMutable) : Object(kTypeIDArray), mMutable(isMutable) {
    if (callBacks) mCallBacks = *callBacks;
  }
  ~Array() override { ReleaseRange(0, static_cast<CFIndex>(mValues.size())); }

  bool Equal(const Object& other) const override {
    const auto& o = static_cast<const Array&>(other);
    if (o.mValues.size() != mValues.size()) return false;
    for (size_t i = 0; i < mValues.size(); ++i)
      if (!ValuesEqual(mValues[i], o.mValues[i])) return false;
    return true;
  }
  CFHashCode Hash() const override { return mValues.size(); }
  CFStringRef CopyDescription() const override {
    std::string text = "(\n";
    for (size_t i = 0; i < mValues.size(); ++i) {
      CFStringRef d = DescribeCollectionValue(mValues[i], mCallBacks.copyDescription);
      text += "    " + UTF8(d) + (i + 1 < mValues.size() ? ",\n" : "\n");
      CFRelease(d);
    }
    text += ")";
    return CreateStringFromUTF8(text);
  }

  const void* Retain(const void* v) const { return mCallBacks.retain ? mCallBacks.retain(kCFAllocatorDefault, v) : v; }
  void ReleaseValue(const void* v) const {
    if (mCallBacks.release) mCallBacks.release(kCFAllocatorDefault, v);
  }
  void ReleaseRange(CFIndex from, CFIndex count) {
    for (CFIndex i = from; i < from + count; ++i) ReleaseValue(mValues[i]);
  }
  bool ValuesEqual(const void* a, const void* b) const {
    if (a == b) return true;
    return mCallBacks.equal && mCallBacks.equal(a, b);
  }

  std::vector<const void*> mValues;
  CFArrayCallBacks mCallBacks{};  // all NULL for an array made without callbacks
  bool mMutable;
};

Array* A(CFArrayRef a) { return As<Array>(a); }

Array* NewCopy(CFArrayRef source, bool isMutable) {
  Array* src = A(source);
  auto* copy = new Array(&src->mCallBacks, isMutable);
  copy->mValues.reserve(src->mValues.size());
  for (const void* v : src->mValues) copy->mValues.push_back(copy->Retain(v));
  return copy;
}

CFRange Clamp(CFArrayRef a, CFRange r) {
  CFIndex n = static_cast<CFIndex>(A(a)->mValues.size());
  if (r.location < 0) r.location = 0;
  if (r.location > n) r.location = n;
  if (r.length < 0) r.length = 0;
  if (r.location + r.length > n) r.length = n - r.location;
  return r;
}

}  // namespace
}  // namespace qvcf

using qvcf::A;

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, qvcf::RetainObjectCallBack, qvcf::ReleaseObjectCallBack,
                                                 CFCopyDescription, CFEqual};

CFTypeID CFArrayGetTypeID() { return qvcf::kTypeIDArray; }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFArrayCallBacks* callBacks) {
  auto* a = new qvcf::Array(callBacks, false);
  a->mValues.reserve(numValues > 0 ? numValues : 0);
  for (CFIndex i = 0; i < numValues; ++i) a->mValues.push_back(a->Retain(values[i]));
  return qvcf::ToRef<CFArrayRef>(a);
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef theArray) {
  return qvcf::ToRef<CFArrayRef>(qvcf::NewCopy(theArray, false));
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) {
  return qvcf::ToRef<CFMutableArrayRef>(new qvcf::Array(callBacks, true));
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef theArray) {
  return qvcf::ToRef<CFMutableArrayRef>(qvcf::NewCopy(theArray, true));
}

CFIndex CFArrayGetCount(CFArrayRef theArray) { return static_cast<CFIndex>(A(theArray)->mValues.size()); }

const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx) {
  auto& v = A(theArray)->mValues;
  if (idx < 0 || idx >= static_cast<CFIndex>(v.size())) return nullptr;
  return v[idx];
}

void CFArrayGetValues(CFArrayRef theArray, CFRange range, const void** values) {
  range = qvcf::Clamp(theArray, range);
  for (CFIndex i = 0; i < range.length; ++i) values[i] = A(theArray)->mValues[range.location + i];
}

CFIndex CFArrayGetCountOfValue(CFArrayRef theArray, CFRange range, const void* value) {
  range = qvcf::Clamp(theArray, range);
  CFIndex count = 0;
  for (CFIndex i = range.location; i < range.location + range.length; ++i)
    if (A(theArray)->ValuesEqual(A(theArray)->mValues[i], value)) ++count;
  return count;
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef theArray, CFRange range, const void* value) {
  range = qvcf::Clamp(theArray, range);
  for (CFIndex i = range.location; i < range.location + range.length; ++i)
    if (A(theArray)->ValuesEqual(A(theArray)->mValues[i], value)) return i;
  return kCFNotFound;
}

CFIndex CFArrayGetLastIndexOfValue(CFArrayRef theArray, CFRange range, const void* value) {
  range = qvcf::Clamp(theArray, range);
  for (CFIndex i = range.location + range.length - 1; i >= range.location; --i)
    if (A(theArray)->ValuesEqual(A(theArray)->mValues[i], value)) return i;
  return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef theArray, CFRange range, const void* value) {
  return CFArrayGetFirstIndexOfValue(theArray, range, value) != kCFNotFound;
}

void CFArrayApplyFunction(CFArrayRef theArray, CFRange range, CFArrayApplierFunction applier, void* context) {
  range = qvcf::Clamp(theArray, range);
  for (CFIndex i = range.location; i < range.location + range.length; ++i) applier(A(theArray)->mValues[i], context);
}

void CFArrayAppendValue(CFMutableArrayRef theArray, const void* value) {
  auto* a = A(theArray);
  a->mValues.push_back(a->Retain(value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef theArray, CFIndex idx, const void* value) {
  auto* a = A(theArray);
  idx = std::clamp<CFIndex>(idx, 0, static_cast<CFIndex>(a->mValues.size()));
  a->mValues.insert(a->mValues.begin() + idx, a->Retain(value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef theArray, CFIndex idx, const void* value) {
  auto* a = A(theArray);
  CFIndex n = static_cast<CFIndex>(a->mValues.size());
  if (idx < 0 || idx > n) return;
  if (idx == n) {
    a->mValues.push_back(a->Retain(value));
    return;
  }
  // Retain first: the new value may be the one it replaces.
  const void* stored = a->Retain(value);
  const void* old = a->mValues[idx];
  a->mValues[idx] = stored;
  a->ReleaseValue(old);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef theArray, CFIndex idx) {
  auto* a = A(theArray);
  if (idx < 0 || idx >= static_cast<CFIndex>(a->mValues.size())) return;
  const void* old = a->mValues[idx];
  a->mValues.erase(a->mValues.begin() + idx);
  a->ReleaseValue(old);
}

void CFArrayRemoveAllValues(CFMutableArrayRef theArray) {
  auto* a = A(theArray);
  std::vector<const void*> old;
  old.swap(a->mValues);
  for (const void* v : old) a->ReleaseValue(v);
}

void CFArrayReplaceValues(CFMutableArrayRef theArray, CFRange range, const void** newValues, CFIndex newCount) {
  auto* a = A(theArray);
  range = qvcf::Clamp(theArray, range);
  std::vector<const void*> stored;
  for (CFIndex i = 0; i < newCount; ++i) stored.push_back(a->Retain(newValues[i]));
  std::vector<const void*> old(a->mValues.begin() + range.location,
                               a->mValues.begin() + range.location + range.length);
  a->mValues.erase(a->mValues.begin() + range.location, a->mValues.begin() + range.location + range.length);
  a->mValues.insert(a->mValues.begin() + range.location, stored.begin(), stored.end());
  for (const void* v : old) a->ReleaseValue(v);
}

void CFArrayExchangeValuesAtIndices(CFMutableArrayRef theArray, CFIndex idx1, CFIndex idx2) {
  auto& v = A(theArray)->mValues;
  CFIndex n = static_cast<CFIndex>(v.size());
  if (idx1 < 0 || idx2 < 0 || idx1 >= n || idx2 >= n) return;
  std::swap(v[idx1], v[idx2]);
}

void CFArraySortValues(CFMutableArrayRef theArray, CFRange range, CFComparatorFunction comparator, void* context) {
  range = qvcf::Clamp(theArray, range);
  auto& v = A(theArray)->mValues;
  std::stable_sort(v.begin() + range.location, v.begin() + range.location + range.length,
                   [&](const void* x, const void* y) { return comparator(x, y, context) == kCFCompareLessThan; });
}

void CFArrayAppendArray(CFMutableArrayRef theArray, CFArrayRef otherArray, CFRange otherRange) {
  otherRange = qvcf::Clamp(otherArray, otherRange);
  std::vector<const void*> values(A(otherArray)->mValues.begin() + otherRange.location,
                                  A(otherArray)->mValues.begin() + otherRange.location + otherRange.length);
  for (const void* v : values) CFArrayAppendValue(theArray, v);
}
