// Observer lists with owning subscription handles. Destroying (or cancelling) the handle stops
// the calls, also from inside a call and also after the list itself is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/SafeCall.h"

namespace qvdesktop {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> inCancel) : mCancel(std::move(inCancel)) {}
  Subscription(Subscription&& inOther) noexcept : mCancel(std::exchange(inOther.mCancel, {})) {}
  Subscription& operator=(Subscription&& inOther) noexcept {
    if (this != &inOther) {
      Cancel();
      mCancel = std::exchange(inOther.mCancel, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (auto cancel = std::exchange(mCancel, {})) cancel();
  }
  bool IsActive() const { return static_cast<bool>(mCancel); }

 private:
  std::function<void()> mCancel;
};

template <class... Args>
class ObserverList {
 public:
  using Observer = std::function<void(Args...)>;

  Subscription Add(Observer inObserver) {
    uint64_t id = ++mState->lastId;
    mState->entries.push_back({id, std::move(inObserver)});
    std::weak_ptr<State> weak = mState;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Calls every observer that is still subscribed when its turn comes, in subscription order.
  // An observer added during the calls is first called by the next Notify.
  void Notify(const Args&... inArgs) {
    std::shared_ptr<State> keep = mState;
    std::vector<uint64_t> ids;
    ids.reserve(keep->entries.size());
    for (const Entry& e : keep->entries) ids.push_back(e.id);
    for (uint64_t id : ids) {
      Observer observer;
      for (const Entry& e : keep->entries)
        if (e.id == id) observer = e.observer;
      if (observer) SafeCall("observer", [&] { observer(inArgs...); });
    }
  }

  bool IsEmpty() const { return mState->entries.empty(); }

 private:
  struct Entry {
    uint64_t id;
    Observer observer;
  };
  struct State {
    uint64_t lastId = 0;
    std::vector<Entry> entries;
  };
  std::shared_ptr<State> mState = std::make_shared<State>();
};

}  // namespace qvdesktop
