#pragma once
// Multicast callback lists. A list starts with one empty default callback, so
// raising it without subscribers is safe. A raise walks the list as it stood
// when the raise began: subscriptions and removals made by a callback during
// the raise count from the next raise.
//
// A subscription ends with its subscriber: a member operation of a component
// is held through the component's handle, so once the component is destroyed
// (or its world is gone) the raise skips it, and the next subscription drops
// it from the list. Other objects are held by plain pointer and must
// unsubscribe before they go.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/entity.h"

namespace engine {

// Identifies a subscription so that it can be removed again: a member
// operation of an object, or the id handed out for a plain callback.
struct SubscriptionKey {
    const void* object = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    uint64_t callbackId = 0;
    // The serial of a component subscriber (0 for other objects): a new
    // component at a destroyed one's address is another subscriber.
    uint64_t componentSerial = 0;
    friend bool operator==(const SubscriptionKey& a, const SubscriptionKey& b) {
        return a.object == b.object && a.callbackId == b.callbackId && a.componentSerial == b.componentSerial &&
               std::memcmp(a.member, b.member, sizeof a.member) == 0;
    }
};

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() { reset(); }

    // Subscribes obj->fn(args...). Removing it later takes the same pair.
    // The pair is called straight from its key: no callback object to make.
    template <typename T, typename R, typename... P>
    void subscribe(T* obj, R (T::*fn)(P...)) {
        Entry entry{memberKey(obj, fn), nullptr, &callMember<T, R, P...>, {}};
        if constexpr (std::is_base_of_v<Component, T>)
            if (entry.key.componentSerial != 0) entry.subscriber = obj->entityRef();
        add(std::move(entry));
    }
    template <typename T, typename R, typename... P>
    void unsubscribe(T* obj, R (T::*fn)(P...)) {
        remove(memberKey(obj, fn));
    }

    // Subscribes a plain callback; the returned id removes it.
    uint64_t subscribe(Callback cb) {
        SubscriptionKey key;
        key.callbackId = nextId();
        add({key, std::move(cb), nullptr, {}});
        return key.callbackId;
    }
    void unsubscribe(uint64_t callbackId) {
        SubscriptionKey key;
        key.callbackId = callbackId;
        remove(key);
    }

    // Back to the one empty default callback: every subscriber dropped. A
    // list no raise is walking is emptied in place, keeping its memory.
    void reset() {
        if (list_ && list_.use_count() == 1)
            list_->clear();
        else
            list_ = std::make_shared<List>();
        list_->push_back({SubscriptionKey{}, [](Args...) {}, nullptr, {}});
    }
    // No callback list at all (a list assigned null). Raising it does nothing
    // until the next subscription creates a new list.
    void clear() { list_.reset(); }
    bool isNull() const { return list_ == nullptr; }
    // Live subscriptions besides the empty default.
    size_t subscriberCount() const {
        if (!list_) return 0;
        size_t n = 0;
        for (const Entry& e : *list_) n += !isDefault(e.key) && subscriberLives(e);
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
    };
    using List = std::vector<Entry>;

    static bool isDefault(const SubscriptionKey& k) { return k == SubscriptionKey{}; }
    static bool subscriberLives(const Entry& e) {
        return e.key.componentSerial == 0 || Ref<Component>{e.subscriber, e.key.componentSerial}.exists();
    }

    template <typename T, typename F>
    static SubscriptionKey memberKey(T* obj, F fn) {
        static_assert(sizeof(F) <= sizeof(SubscriptionKey::member));
        SubscriptionKey key;
        key.object = obj;
        std::memcpy(key.member, &fn, sizeof(F));
        // A component not yet attached to an entity has no serial and is held like any object.
        if constexpr (std::is_base_of_v<Component, T>) key.componentSerial = obj->serial();
        return key;
    }
    template <typename T, typename R, typename... P>
    static void callMember(const SubscriptionKey& key, Args... args) {
        R (T::*fn)(P...);
        std::memcpy(&fn, key.member, sizeof fn);
        (static_cast<T*>(const_cast<void*>(key.object))->*fn)(args...);
    }
    static uint64_t nextId() {
        static uint64_t id = 0;
        return ++id;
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
        // Removes the last matching subscription, as multicast delegates do.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->key == key) {
                list.erase(std::next(it).base());
                return;
            }
        }
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
