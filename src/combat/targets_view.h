#pragma once
// A read-only window onto a live list of targets: not a copy, so entities
// added or removed after it was handed out show through it. It shares the
// list, so it stays safe to read even after the list's owner is gone.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/entity_ref.h"

namespace game {

class TargetsView {
public:
    using List = std::vector<engine::EntityRef>;

    TargetsView() = default;
    explicit TargetsView(std::shared_ptr<const List> list) : list_(std::move(list)) {}

    List::const_iterator begin() const { return list().begin(); }
    List::const_iterator end() const { return list().end(); }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }

private:
    const List& list() const {
        static const List none;
        return list_ ? *list_ : none;
    }

    std::shared_ptr<const List> list_;
};

}  // namespace game
