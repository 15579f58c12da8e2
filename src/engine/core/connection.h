#pragma once
// The link between an event and one subscriber that is not a component's
// member operation (a callback, whatever it captures). The link lasts as long
// as its Connection: destroying the Connection, or disconnect(), ends it, and
// an ended link is never called again, not even by a raise in progress. Keep
// the Connection beside what the callback reaches, declared after it, so the
// link ends first.
//
//   engine::Connection heard = health.OnDeath.subscribe([&](EntityRef) { ++deaths; });
#include <memory>

namespace engine {

namespace detail {
// Shared by an event's entry and its Connection; the event outliving the
// Connection, or the other way round, is safe either way.
struct Link {
    bool connected = true;
};
}  // namespace detail

class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<detail::Link> link) : link_(std::move(link)) {}
    ~Connection() { disconnect(); }
    Connection(Connection&& other) noexcept = default;
    // Ends the link this one held before taking the other's.
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            link_ = std::move(other.link_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void disconnect() {
        if (link_) link_->connected = false;
        link_.reset();
    }
private:
    std::shared_ptr<detail::Link> link_;
};

}  // namespace engine
