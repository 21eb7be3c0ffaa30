// The object model behind every reference of this layer. Only the layer's own sources include it.
#pragma once

#include <atomic>

#include "CoreFoundation/CFBase.h"

namespace qvcf {

// Fixed type identifiers; they only need to be distinct.
enum : CFTypeID {
  kTypeIDNull = 1,
  kTypeIDString = 7,
  kTypeIDDictionary = 18,
  kTypeIDArray = 19,
  kTypeIDData = 20,
  kTypeIDBoolean = 21,
  kTypeIDNumber = 22,
  kTypeIDURL = 29,
  kTypeIDBundle = 31,
  kTypeIDUUID = 33,
  kTypeIDTimeZone = 41,
  kTypeIDDate = 42,
  kTypeIDLocale = 43,
};

class Object {
 public:
  explicit Object(CFTypeID typeID) : mTypeID(typeID) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  CFTypeID TypeID() const { return mTypeID; }

  // Only called with another object of the same type id.
  virtual bool Equal(const Object& other) const { return this == &other; }
  virtual CFHashCode Hash() const { return reinterpret_cast<CFHashCode>(this); }
  // What "%@" prints: a string prints itself, a number its value, others a short form.
  virtual CFStringRef CopyDescription() const;

  void Retain() const {
    if (!mImmortal) mRetainCount.fetch_add(1, std::memory_order_relaxed);
  }
  // Returns true when this was the last reference and the object was deleted.
  bool Release() const {
    if (mImmortal) return false;
    if (mRetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
      return true;
    }
    return false;
  }
  CFIndex RetainCount() const { return mImmortal ? 0x7fffffff : mRetainCount.load(std::memory_order_relaxed); }
  // Constants (CFSTR literals, the booleans, kCFNull) live for the whole run.
  void MakeImmortal() { mImmortal = true; }

 private:
  const CFTypeID mTypeID;
  bool mImmortal = false;
  mutable std::atomic<CFIndex> mRetainCount{1};
};

inline Object* FromRef(CFTypeRef ref) { return reinterpret_cast<Object*>(const_cast<void*>(ref)); }

template <class Impl>
inline Impl* As(CFTypeRef ref) {
  return static_cast<Impl*>(FromRef(ref));
}

template <class Ref>
inline Ref ToRef(const Object* object) {
  return reinterpret_cast<Ref>(const_cast<Object*>(object));
}

// True when ref is a live object of the given type (NULL is not).
inline bool IsType(CFTypeRef ref, CFTypeID typeID) { return ref && FromRef(ref)->TypeID() == typeID; }

// The retain and release callbacks of the collections that hold objects.
const void* RetainObjectCallBack(CFAllocatorRef, const void* value);
void ReleaseObjectCallBack(CFAllocatorRef, const void* value);

// A collection's description of one of its values: by its describe callback when it has one
// that answers, else the value's address.
CFStringRef DescribeCollectionValue(const void* value, CFStringRef (*describe)(const void* value));

}  // namespace qvcf
