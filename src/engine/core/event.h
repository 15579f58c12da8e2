#pragma once
// Multicast callback lists. A list starts with one empty default callback, so
// raising it without subscribers is safe. A raise walks the list as it stood
// when the raise began: subscriptions and removals made by a callback during
// the raise count from the next raise.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies a subscription so that it can be removed again: a member
// operation of an object, or the id handed out for a plain callback.
struct SubscriptionKey {
    const void* object = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    uint64_t callbackId = 0;
    friend bool operator==(const SubscriptionKey& a, const SubscriptionKey& b) {
        return a.object == b.object && a.callbackId == b.callbackId &&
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
        writable().push_back({memberKey(obj, fn), nullptr, &callMember<T, R, P...>});
    }
    template <typename T, typename R, typename... P>
    void unsubscribe(T* obj, R (T::*fn)(P...)) {
        remove(memberKey(obj, fn));
    }

    // Subscribes a plain callback; the returned id removes it.
    uint64_t subscribe(Callback cb) {
        SubscriptionKey key;
        key.callbackId = nextId();
        add(key, std::move(cb));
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
        list_->push_back({SubscriptionKey{}, [](Args...) {}});
    }
    // No callback list at all (a list assigned null). Raising it does nothing
    // until the next subscription creates a new list.
    void clear() { list_.reset(); }
    bool isNull() const { return list_ == nullptr; }
    // Subscriptions besides the empty default.
    size_t subscriberCount() const {
        if (!list_) return 0;
        size_t n = 0;
        for (const Entry& e : *list_) n += !isDefault(e.key);
        return n;
    }

    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;  // the list as it stands now
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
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
    };
    using List = std::vector<Entry>;

    static bool isDefault(const SubscriptionKey& k) { return k == SubscriptionKey{}; }

    template <typename T, typename F>
    static SubscriptionKey memberKey(T* obj, F fn) {
        static_assert(sizeof(F) <= sizeof(SubscriptionKey::member));
        SubscriptionKey key;
        key.object = obj;
        std::memcpy(key.member, &fn, sizeof(F));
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
    void add(SubscriptionKey key, Callback cb) { writable().push_back({key, std::move(cb), nullptr}); }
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
