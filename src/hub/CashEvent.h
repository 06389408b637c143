#pragma once
// A class-wide hub event (TriggerManager::OnCashCollect and OnCashDrop): any number of
// subscribers, called in subscription order when the event is raised.
//
// Each subscriber is held with the component that subscribed, by a weak handle, so a
// subscriber whose component is gone is skipped (a reload never reaches a destroyed
// collector). The list is replaced as a whole on every subscribe and unsubscribe and a raise
// walks the list it found, so a subscriber may unsubscribe (or subscribe) while it is called.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hub {

class CashEvent {
  public:
    using Callback = std::function<void()>;

    void subscribe(platform::Component& owner, Callback callback) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back({platform::Ref<platform::Component>(&owner), std::move(callback)});
        list_ = std::move(next);
    }
    // Removes every subscription `owner` made.
    void unsubscribe(const platform::Component& owner) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (e.owner.get() != &owner && e.owner) next->push_back(e);
        list_ = std::move(next);
    }
    void raise() const {
        std::shared_ptr<const List> now = list_;
        if (!now) return;
        for (const Entry& e : *now)
            if (e.owner) e.callback();
    }
    size_t subscribers() const {
        size_t n = 0;
        if (list_)
            for (const Entry& e : *list_) n += e.owner ? 1 : 0;
        return n;
    }
    void clear() { list_.reset(); }

  private:
    struct Entry {
        platform::Ref<platform::Component> owner;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> list_;
};

}  // namespace hub
