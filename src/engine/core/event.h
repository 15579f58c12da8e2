#pragma once
// Multicast callback lists. A list starts with one empty default callback, so
// raising it without subscribers is safe. A raise walks the list as it stood
// when the raise began: subscriptions and removals made by a callback during
// the raise count from the next raise.
//
// A subscription ends with its subscriber. A member operation of a component
// is held through the component's handle: once the component is destroyed
// (or its world is gone) the raise skips it, and unsubscribe() ends it
// sooner. Every other subscriber is a callback and gets a Connection
// (engine/core/connection.h) that ends the link when it goes. A link ended
// either way is not called again, even by a raise in progress; ended entries
// leave the list at its next change.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/entity.h"

namespace engine {

// Identifies a component's member subscription so that it can be removed
// again; all zero for a callback, which its Connection removes.
struct SubscriptionKey {
    const void* object = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    // The component's serial: a new component at a destroyed one's address is
    // another subscriber.
    uint64_t componentSerial = 0;
    friend bool operator==(const SubscriptionKey& a, const SubscriptionKey& b) {
        return a.object == b.object && a.componentSerial == b.componentSerial &&
               std::memcmp(a.member, b.member, sizeof a.member) == 0;
    }
};

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() { reset(); }

    // Subscribes component->fn(args...) for the component's life; removing it
    // sooner takes the same pair. The pair is called straight from its key:
    // no callback object to make.
    template <typename T, typename R, typename... P>
    void subscribe(T* component, R (T::*fn)(P...)) {
        static_assert(std::is_base_of_v<Component, T>, "other subscribers subscribe a callback and keep its Connection");
        if (component->serial() == 0) throw std::logic_error("a component subscribes once it is attached to an entity");
        add({memberKey(component, fn), nullptr, &callMember<T, R, P...>, component->entityRef(),
             std::make_shared<detail::Link>()});
    }
    template <typename T, typename R, typename... P>
    void unsubscribe(T* component, R (T::*fn)(P...)) {
        remove(memberKey(component, fn));
    }

    // Subscribes a plain callback for as long as the returned Connection lives.
    Connection subscribe(Callback cb) {
        auto link = std::make_shared<detail::Link>();
        add({SubscriptionKey{}, std::move(cb), nullptr, {}, link});
        return Connection(std::move(link));
    }

    // Back to the one empty default callback: every subscriber dropped. A
    // list no raise is walking is emptied in place, keeping its memory.
    void reset() {
        if (list_ && list_.use_count() == 1)
            list_->clear();
        else
            list_ = std::make_shared<List>();
        list_->push_back({SubscriptionKey{}, [](Args...) {}, nullptr, {}, nullptr});
    }
    // No callback list at all (a list assigned null). Raising it does nothing
    // until the next subscription creates a new list.
    void clear() { list_.reset(); }
    bool isNull() const { return list_ == nullptr; }
    // Live subscriptions besides the empty default.
    size_t subscriberCount() const {
        if (!list_) return 0;
        size_t n = 0;
        for (const Entry& e : *list_) n += e.link && subscriberLives(e);
        return n;
    }

    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;  // the list as it stands now
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (!subscriberLives(e)) continue;
            if (e.member)
                e.member(e.key, args...);
            else
                e.callback(args...);
        }
    }

private:
    struct Entry {
        SubscriptionKey key;
        Callback callback;  // a plain callback, or
        void (*member)(const SubscriptionKey&, Args...) = nullptr;  // the caller of a member pair
        EntityRef subscriber;  // the entity of a component subscriber
        std::shared_ptr<detail::Link> link;  // null for the empty default
    };
    using List = std::vector<Entry>;

    static bool subscriberLives(const Entry& e) {
        if (e.link && !e.link->connected) return false;
        return e.key.componentSerial == 0 || Ref<Component>{e.subscriber, e.key.componentSerial}.exists();
    }

    template <typename T, typename F>
    static SubscriptionKey memberKey(T* obj, F fn) {
        static_assert(sizeof(F) <= sizeof(SubscriptionKey::member));
        SubscriptionKey key;
        key.object = obj;
        std::memcpy(key.member, &fn, sizeof(F));
        key.componentSerial = obj->serial();
        return key;
    }
    template <typename T, typename R, typename... P>
    static void callMember(const SubscriptionKey& key, Args... args) {
        R (T::*fn)(P...);
        std::memcpy(&fn, key.member, sizeof fn);
        (static_cast<T*>(const_cast<void*>(key.object))->*fn)(args...);
    }
    // Copy on write: a raise in progress keeps its own snapshot alive.
    List& writable() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }
    // Subscribers that are gone leave here, so a long-lived list does not
    // grow with the dead.
    void add(Entry entry) {
        List& list = writable();
        std::erase_if(list, [](const Entry& e) { return !subscriberLives(e); });
        list.push_back(std::move(entry));
    }
    void remove(const SubscriptionKey& key) {
        if (!list_) return;
        List& list = writable();
        // Removes the last matching subscription, as multicast delegates do;
        // a raise in progress holds the same link and so skips it too.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->link && it->link->connected && it->key == key) {
                it->link->connected = false;
                list.erase(std::next(it).base());
                return;
            }
        }
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
