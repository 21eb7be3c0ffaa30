#include "MFramework/MStoredForm.h"

#include <algorithm>
#include <cstring>

#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFPropertyList.h"

namespace {

void AddIfMissing(const void* inKey, const void* inValue, void* inContext) {
  auto dictionary = static_cast<CFMutableDictionaryRef>(inContext);
  if (!CFDictionaryContainsKey(dictionary, inKey)) CFDictionarySetValue(dictionary, inKey, inValue);
}

}  // namespace

void MStoredForm::Keep(CFDictionaryRef inDictionary) {
  if (!inDictionary) {
    mDictionary.Adopt(NULL);
    return;
  }
  auto copy = static_cast<CFDictionaryRef>(
      CFPropertyListCreateDeepCopy(kCFAllocatorDefault, inDictionary, kCFPropertyListImmutable));
  // Values that are not property-list types cannot be copied deeply; they are shared.
  mDictionary.Adopt(copy ? copy : CFDictionaryCreateCopy(kCFAllocatorDefault, inDictionary));
}

void MStoredForm::AddMissingKeysTo(CFMutableDictionaryRef ioDictionary) const {
  if (mDictionary.IsValid()) CFDictionaryApplyFunction(mDictionary.Get(), AddIfMissing, ioDictionary);
}

int MStoredForm::Compare(const MStoredForm& inOther) const {
  if (mDictionary.Get() == inOther.mDictionary.Get()) return 0;
  if (!mDictionary.IsValid()) return -1;
  if (!inOther.mDictionary.IsValid()) return 1;
  if (CFEqual(mDictionary.Get(), inOther.mDictionary.Get())) return 0;
  CFContainer<CFDataRef> mine(CreateXMLDataFromPropertyList(mDictionary.Get()));
  CFContainer<CFDataRef> theirs(CreateXMLDataFromPropertyList(inOther.mDictionary.Get()));
  const CFIndex mineLength = mine.IsValid() ? mine->GetLength() : 0;
  const CFIndex theirLength = theirs.IsValid() ? theirs->GetLength() : 0;
  if (mineLength > 0 && theirLength > 0) {
    const int common =
        std::memcmp(mine->GetBytePtr(), theirs->GetBytePtr(), static_cast<size_t>(std::min(mineLength, theirLength)));
    if (common != 0) return common < 0 ? -1 : 1;
  }
  return mineLength == theirLength ? 0 : (mineLength < theirLength ? -1 : 1);
}
