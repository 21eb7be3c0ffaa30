// Checking and deep-copying property-list trees.
#include "CoreFoundation/CFPropertyList.h"

#include <vector>

#include "CoreFoundation/CFArray.h"
#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFOwnedRef.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/PropertyListXMLFormat.h"

namespace {

using qvcf::kTypeIDArray;
using qvcf::kTypeIDBoolean;
using qvcf::kTypeIDData;
using qvcf::kTypeIDDate;
using qvcf::kTypeIDDictionary;
using qvcf::kTypeIDNumber;
using qvcf::kTypeIDString;

struct Entries {
  std::vector<const void*> keys, values;
};

Entries EntriesOf(CFDictionaryRef dictionary) {
  const size_t count = size_t(CFDictionaryGetCount(dictionary));
  Entries entries{std::vector<const void*>(count), std::vector<const void*>(count)};
  CFDictionaryGetKeysAndValues(dictionary, entries.keys.data(), entries.values.data());
  return entries;
}

bool IsValid(CFTypeRef value, CFPropertyListFormat format, int depth) {
  if (!value) return false;
  const bool containerAllowed = depth < qvcf::plistxml::kMaxDepth;
  switch (CFGetTypeID(value)) {
    case kTypeIDString:
    case kTypeIDData: return true;
    // The old text form has no numbers, booleans or dates.
    case kTypeIDNumber:
    case kTypeIDBoolean:
    case kTypeIDDate: return format == kCFPropertyListXMLFormat_v1_0;
    case kTypeIDArray: {
      if (!containerAllowed) return false;
      const auto array = static_cast<CFArrayRef>(value);
      const CFIndex count = CFArrayGetCount(array);
      for (CFIndex i = 0; i < count; ++i)
        if (!IsValid(CFArrayGetValueAtIndex(array, i), format, depth + 1)) return false;
      return true;
    }
    case kTypeIDDictionary: {
      if (!containerAllowed) return false;
      const Entries entries = EntriesOf(static_cast<CFDictionaryRef>(value));
      for (size_t i = 0; i < entries.keys.size(); ++i) {
        if (!qvcf::IsType(entries.keys[i], kTypeIDString)) return false;
        if (!IsValid(entries.values[i], format, depth + 1)) return false;
      }
      return true;
    }
    default: return false;
  }
}

CFTypeRef DeepCopy(CFTypeRef value, CFOptionFlags mutability, int depth) {
  if (!value) return nullptr;
  const bool containerAllowed = depth < qvcf::plistxml::kMaxDepth;
  const bool mutableLeaves = mutability == kCFPropertyListMutableContainersAndLeaves;
  const bool mutableContainers = mutability != kCFPropertyListImmutable;
  switch (CFGetTypeID(value)) {
    case kTypeIDString: {
      const auto string = static_cast<CFStringRef>(value);
      if (mutableLeaves) return CFStringCreateMutableCopy(kCFAllocatorDefault, 0, string);
      return CFStringCreateCopy(kCFAllocatorDefault, string);
    }
    case kTypeIDData: {
      const auto data = static_cast<CFDataRef>(value);
      if (mutableLeaves) return CFDataCreateMutableCopy(kCFAllocatorDefault, 0, data);
      return CFDataCreateCopy(kCFAllocatorDefault, data);
    }
    // Numbers, booleans and dates cannot change, so the copy may share them.
    case kTypeIDNumber:
    case kTypeIDBoolean:
    case kTypeIDDate: return CFRetain(value);
    case kTypeIDArray: {
      if (!containerAllowed) return nullptr;
      const auto array = static_cast<CFArrayRef>(value);
      const CFIndex count = CFArrayGetCount(array);
      qvcf::OwnedRef copy(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
      auto target = static_cast<CFMutableArrayRef>(const_cast<void*>(copy.get()));
      for (CFIndex i = 0; i < count; ++i) {
        qvcf::OwnedRef element(DeepCopy(CFArrayGetValueAtIndex(array, i), mutability, depth + 1));
        if (!element) return nullptr;
        CFArrayAppendValue(target, element.get());
      }
      if (mutableContainers) return copy.release();
      return CFArrayCreateCopy(kCFAllocatorDefault, target);
    }
    case kTypeIDDictionary: {
      if (!containerAllowed) return nullptr;
      const Entries entries = EntriesOf(static_cast<CFDictionaryRef>(value));
      qvcf::OwnedRef copy(CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                    &kCFTypeDictionaryValueCallBacks));
      auto target = static_cast<CFMutableDictionaryRef>(const_cast<void*>(copy.get()));
      for (size_t i = 0; i < entries.keys.size(); ++i) {
        if (!qvcf::IsType(entries.keys[i], kTypeIDString)) return nullptr;
        // Keys stay immutable: a dictionary must not see its keys change.
        qvcf::OwnedRef key(CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(entries.keys[i])));
        qvcf::OwnedRef element(DeepCopy(entries.values[i], mutability, depth + 1));
        if (!element) return nullptr;
        CFDictionarySetValue(target, key.get(), element.get());
      }
      if (mutableContainers) return copy.release();
      return CFDictionaryCreateCopy(kCFAllocatorDefault, target);
    }
    default: return nullptr;
  }
}

}  // namespace

CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef, CFPropertyListRef propertyList,
                                               CFOptionFlags mutabilityOption) {
  return DeepCopy(propertyList, mutabilityOption, 0);
}

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) {
  if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListOpenStepFormat) return false;
  return IsValid(plist, format, 0);
}
