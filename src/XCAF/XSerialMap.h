// An ordered map keyed by serial number (or an enumeration), which may own its values.
// Iteration is in ascending key order, which for serial numbers is the order they were issued.
#pragma once

#include <map>
#include <vector>

template <class K, class V>
class XSerialMap {
 public:
  explicit XSerialMap(bool inDeleteOnRemove) : mDeleteOnRemove(inDeleteOnRemove) {}
  XSerialMap(const XSerialMap&) = delete;
  XSerialMap& operator=(const XSerialMap&) = delete;
  virtual ~XSerialMap() {
    if (mDeleteOnRemove) RemoveAll();
  }

  bool Get(const K& inKey, V* out) const {
    auto it = mMap.find(inKey);
    if (it == mMap.end()) return false;
    if (out) *out = it->second;
    return true;
  }
  // Never replaces: a key that is present keeps the value it was first added with.
  bool Add(const K& inKey, const V& inValue) { return mMap.emplace(inKey, inValue).second; }
  void ForEach(void (*inCallback)(const K&, const V&, void*), void* inContext) const {
    for (const auto& entry : mMap) inCallback(entry.first, entry.second, inContext);
  }
  void GetValues(std::vector<V>& out) const {
    out.clear();
    for (const auto& entry : mMap) out.push_back(entry.second);
  }
  void RemoveAll() {
    if (mDeleteOnRemove) {
      // Detach first, so that a destructor that looks into the map finds it empty.
      std::map<K, V> doomed;
      doomed.swap(mMap);
      for (auto& entry : doomed) delete entry.second;
    }
    mMap.clear();
  }

  std::map<K, V> mMap;
  bool mDeleteOnRemove;
};
