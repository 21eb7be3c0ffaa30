// The registrations of observers that are called while the calls may change them: a call may
// add, remove or delete any observer, its own included. Every entry has an id that is never
// reused, so a later turn tells an entry that is still there from one that went or one that
// came in its place.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CoreFoundation/CallBarrier.h"

namespace qvcf {

using ObserverId = uint64_t;

template <class T>
class ObserverEntries {
 public:
  ObserverId Add(T inValue) {
    mEntries.push_back({++mLastId, std::make_shared<const T>(std::move(inValue))});
    return mLastId;
  }
  bool Remove(ObserverId inId) {
    return std::erase_if(mEntries, [inId](const Entry& e) { return e.id == inId; }) > 0;
  }
  template <class Pred>
  void RemoveIf(Pred inPred) {
    std::erase_if(mEntries, [&](const Entry& e) { return inPred(*e.value); });
  }
  void Clear() { mEntries.clear(); }

  bool IsEmpty() const { return mEntries.empty(); }
  template <class Pred>
  bool Any(Pred inPred) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return inPred(*e.value); });
  }

  // The entries a call goes to, in registration order, taken before it starts: one added later
  // is not among them.
  template <class Pred>
  std::vector<ObserverId> Due(Pred inPred) const {
    std::vector<ObserverId> due;
    for (const Entry& e : mEntries)
      if (inPred(*e.value)) due.push_back(e.id);
    return due;
  }
  std::vector<ObserverId> Due() const {
    return Due([](const T&) { return true; });
  }

  // Calls inCall with each due entry that is still registered when its turn comes, in the order
  // given, through the call barrier: one that throws is reported and the others still run. An
  // entry removed by its own call stays alive until the call returns.
  template <class Call>
  void CallEach(const std::vector<ObserverId>& inDue, const char* inContext, Call&& inCall) {
    for (ObserverId id : inDue) {
      auto it = std::find_if(mEntries.begin(), mEntries.end(), [id](const Entry& e) { return e.id == id; });
      if (it == mEntries.end()) continue;
      const std::shared_ptr<const T> value = it->value;
      SafeCall(inContext, [&] { inCall(*value); });
    }
  }

 private:
  struct Entry {
    ObserverId id;
    std::shared_ptr<const T> value;
  };
  std::vector<Entry> mEntries;
  ObserverId mLastId = 0;
};

}  // namespace qvcf
