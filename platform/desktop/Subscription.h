// Observer lists with owning subscription handles. Destroying (or cancelling) the handle stops
// the calls, also from inside a call and also after the list itself is gone.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "CoreFoundation/ObserverEntries.h"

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
    const qvcf::ObserverId id = mEntries->Add(std::move(inObserver));
    std::weak_ptr<Entries> weak = mEntries;
    return Subscription([weak, id] {
      if (auto entries = weak.lock()) entries->Remove(id);
    });
  }

  // Calls every observer that is still subscribed when its turn comes, in subscription order.
  // An observer added during the calls is first called by the next Notify.
  void Notify(const Args&... inArgs) {
    std::shared_ptr<Entries> keep = mEntries;  // a call may destroy the list
    keep->CallEach(keep->Due(), "observer", [&](const Observer& observer) {
      if (observer) observer(inArgs...);
    });
  }

  bool IsEmpty() const { return mEntries->IsEmpty(); }

 private:
  using Entries = qvcf::ObserverEntries<Observer>;
  std::shared_ptr<Entries> mEntries = std::make_shared<Entries>();
};

}  // namespace qvdesktop
