// An ordered set of serial numbers; iteration is in ascending order.
#pragma once

#include <set>
#include <vector>

template <class T>
class XSerialSet {
 public:
  XSerialSet() = default;
  XSerialSet(const XSerialSet&) = default;
  XSerialSet& operator=(const XSerialSet& inOther) {
    if (this != &inOther) mSet = inOther.mSet;
    return *this;
  }
  virtual ~XSerialSet() = default;

  bool AddValue(const T& inValue) { return mSet.insert(inValue).second; }
  void RemoveValue(const T& inValue) { mSet.erase(inValue); }
  bool ContainsValue(const T& inValue) const { return mSet.count(inValue) != 0; }
  void GetValues(std::vector<T>& out) const {
    out.clear();
    out.insert(out.end(), mSet.begin(), mSet.end());
  }

  std::set<T> mSet;
};
