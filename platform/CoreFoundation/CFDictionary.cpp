#include "CoreFoundation/CFDictionary.h"

#include <vector>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {
namespace {

// Entries are kept in insertion order; small dictionaries are searched linearly, larger ones
// through an open-addressing index of entry positions.
class Dictionary final : public Object {
 public:
  struct Entry {
    const void* key;
    const void* value;
    CFHashCode hash;
  };

  Dictionary(const CFDictionaryKeyCallBacks* keyCallBacks, const CFDictionaryValueCallBacks* valueCallBacks)
      : Object(kTypeIDDictionary) {
    if (keyCallBacks) mKeys = *keyCallBacks;
    if (valueCallBacks) mValues = *valueCallBacks;
  }
  ~Dictionary() override { Clear(); }

  bool Equal(const Object& other) const override {
    const auto& o = static_cast<const Dictionary&>(other);
    if (o.mEntries.size() != mEntries.size()) return false;
    for (const Entry& e : mEntries) {
      const Entry* found = o.Find(e.key, o.HashKey(e.key));
      if (!found) return false;
      if (found->value != e.value && !(mValues.equal && mValues.equal(e.value, found->value))) return false;
    }
    return true;
  }
  CFHashCode Hash() const override { return mEntries.size(); }
  CFStringRef CopyDescription() const override {
    std::string text = "{\n";
    for (const Entry& e : mEntries) {
      CFStringRef k = DescribeCollectionValue(e.key, mKeys.copyDescription);
      CFStringRef v = DescribeCollectionValue(e.value, mValues.copyDescription);
      text += "    " + UTF8(k) + " = " + UTF8(v) + ";\n";
      CFRelease(k);
      CFRelease(v);
    }
    text += "}";
    return CreateStringFromUTF8(text);
  }

  CFHashCode HashKey(const void* key) const {
    return mKeys.hash ? mKeys.hash(key) : reinterpret_cast<CFHashCode>(key) >> 4;
  }
  bool KeysEqual(const void* a, const void* b) const { return a == b || (mKeys.equal && mKeys.equal(a, b)); }

  const Entry* Find(const void* key, CFHashCode hash) const {
    long i = FindIndex(key, hash);
    return i < 0 ? nullptr : &mEntries[i];
  }

  long FindIndex(const void* key, CFHashCode hash) const {
    if (mSlots.empty()) {
      for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].hash == hash && KeysEqual(mEntries[i].key, key)) return static_cast<long>(i);
      return -1;
    }
    size_t mask = mSlots.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
      int32_t slot = mSlots[s];
      if (slot < 0) return -1;
      const Entry& e = mEntries[slot];
      if (e.hash == hash && KeysEqual(e.key, key)) return slot;
    }
  }

  void Insert(const void* key, const void* value, CFHashCode hash) {
    const void* k = mKeys.retain ? mKeys.retain(kCFAllocatorDefault, key) : key;
    const void* v = mValues.retain ? mValues.retain(kCFAllocatorDefault, value) : value;
    mEntries.push_back({k, v, hash});
    if (!mSlots.empty() && mEntries.size() * 2 <= mSlots.size())
      Place(static_cast<int32_t>(mEntries.size() - 1));
    else if (mEntries.size() > kLinearLimit)
      Reindex();
  }

  void ReplaceValueAt(long i, const void* value) {
    const void* v = mValues.retain ? mValues.retain(kCFAllocatorDefault, value) : value;
    const void* old = mEntries[i].value;
    mEntries[i].value = v;
    if (mValues.release) mValues.release(kCFAllocatorDefault, old);
  }

  void RemoveAt(long i) {
    Entry e = mEntries[i];
    mEntries.erase(mEntries.begin() + i);
    Reindex();
    ReleaseEntry(e);
  }

  void Clear() {
    std::vector<Entry> old;
    old.swap(mEntries);
    mSlots.clear();
    for (const Entry& e : old) ReleaseEntry(e);
  }

  CFDictionaryKeyCallBacks mKeys{};
  CFDictionaryValueCallBacks mValues{};
  std::vector<Entry> mEntries;

 private:
  static constexpr size_t kLinearLimit = 12;

  void ReleaseEntry(const Entry& e) const {
    if (mKeys.release) mKeys.release(kCFAllocatorDefault, e.key);
    if (mValues.release) mValues.release(kCFAllocatorDefault, e.value);
  }

  void Place(int32_t index) {
    size_t mask = mSlots.size() - 1;
    size_t s = mEntries[index].hash & mask;
    while (mSlots[s] >= 0) s = (s + 1) & mask;
    mSlots[s] = index;
  }

  void Reindex() {
    if (mEntries.size() <= kLinearLimit) {
      mSlots.clear();
      return;
    }
    size_t capacity = 32;
    while (capacity < mEntries.size() * 3) capacity <<= 1;
    mSlots.assign(capacity, -1);
    for (size_t i = 0; i < mEntries.size(); ++i) Place(static_cast<int32_t>(i));
  }

  std::vector<int32_t> mSlots;
};

Dictionary* D(CFDictionaryRef d) { return As<Dictionary>(d); }

Dictionary* NewCopy(CFDictionaryRef source) {
  Dictionary* src = D(source);
  auto* copy = new Dictionary(&src->mKeys, &src->mValues);
  copy->mEntries.reserve(src->mEntries.size());
  for (const auto& e : src->mEntries) copy->Insert(e.key, e.value, e.hash);
  return copy;
}

}  // namespace
}  // namespace qvcf

using qvcf::D;

static const void* CopyStringKey(CFAllocatorRef, const void* v) {
  if (CFGetTypeID(v) == CFStringGetTypeID()) return CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(v));
  return CFRetain(v);
}

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
    0, qvcf::RetainObjectCallBack, qvcf::ReleaseObjectCallBack, CFCopyDescription, CFEqual, CFHash};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {
    0, CopyStringKey, qvcf::ReleaseObjectCallBack, CFCopyDescription, CFEqual, CFHash};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {
    0, qvcf::RetainObjectCallBack, qvcf::ReleaseObjectCallBack, CFCopyDescription, CFEqual};

CFTypeID CFDictionaryGetTypeID() { return qvcf::kTypeIDDictionary; }

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex numValues,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  auto* d = new qvcf::Dictionary(keyCallBacks, valueCallBacks);
  for (CFIndex i = 0; i < numValues; ++i)
    CFDictionarySetValue(qvcf::ToRef<CFMutableDictionaryRef>(d), keys[i], values[i]);
  return qvcf::ToRef<CFDictionaryRef>(d);
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef theDict) {
  return qvcf::ToRef<CFDictionaryRef>(qvcf::NewCopy(theDict));
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  auto* d = new qvcf::Dictionary(keyCallBacks, valueCallBacks);
  if (capacity > 0) d->mEntries.reserve(capacity);
  return qvcf::ToRef<CFMutableDictionaryRef>(d);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex, CFDictionaryRef theDict) {
  return qvcf::ToRef<CFMutableDictionaryRef>(qvcf::NewCopy(theDict));
}

CFIndex CFDictionaryGetCount(CFDictionaryRef theDict) { return static_cast<CFIndex>(D(theDict)->mEntries.size()); }

Boolean CFDictionaryContainsKey(CFDictionaryRef theDict, const void* key) {
  return D(theDict)->Find(key, D(theDict)->HashKey(key)) != nullptr;
}

Boolean CFDictionaryContainsValue(CFDictionaryRef theDict, const void* value) {
  auto* d = D(theDict);
  for (const auto& e : d->mEntries)
    if (e.value == value || (d->mValues.equal && d->mValues.equal(e.value, value))) return true;
  return false;
}

const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key) {
  if (!theDict) return nullptr;
  const auto* e = D(theDict)->Find(key, D(theDict)->HashKey(key));
  return e ? e->value : nullptr;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef theDict, const void* key, const void** value) {
  const auto* e = D(theDict)->Find(key, D(theDict)->HashKey(key));
  if (!e) return false;
  if (value) *value = e->value;
  return true;
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef theDict, const void** keys, const void** values) {
  size_t i = 0;
  for (const auto& e : D(theDict)->mEntries) {
    if (keys) keys[i] = e.key;
    if (values) values[i] = e.value;
    ++i;
  }
}

void CFDictionaryApplyFunction(CFDictionaryRef theDict, CFDictionaryApplierFunction applier, void* context) {
  // A snapshot, so that the applier may look things up without iterator trouble.
  std::vector<qvcf::Dictionary::Entry> entries = D(theDict)->mEntries;
  for (const auto& e : entries) applier(e.key, e.value, context);
}

void CFDictionaryAddValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
  auto* d = D(theDict);
  CFHashCode h = d->HashKey(key);
  if (d->FindIndex(key, h) < 0) d->Insert(key, value, h);
}

void CFDictionarySetValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
  auto* d = D(theDict);
  CFHashCode h = d->HashKey(key);
  long i = d->FindIndex(key, h);
  if (i < 0)
    d->Insert(key, value, h);
  else
    d->ReplaceValueAt(i, value);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
  auto* d = D(theDict);
  long i = d->FindIndex(key, d->HashKey(key));
  if (i >= 0) d->ReplaceValueAt(i, value);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef theDict, const void* key) {
  auto* d = D(theDict);
  long i = d->FindIndex(key, d->HashKey(key));
  if (i >= 0) d->RemoveAt(i);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef theDict) { D(theDict)->Clear(); }
