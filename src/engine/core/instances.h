#pragma once
// One object of each type, made on first use and ended with its owner (each
// World holds one store). What the game's design calls static, a manager's
// "Instance" or a pause flag, lives here: it keeps its meaning for the run of
// one world, and a second world (a test, the soak, a simulator) starts afresh
// instead of seeing the first one's.
//
//   struct PauseFlag { bool paused = false; };
//   world.instance<PauseFlag>().paused = true;
//   world.instance<Ref<BattleManager>>() = refTo(this);   // "the" manager of the world
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Instances {
public:
    template <typename T>
    T& get() {
        size_t slot = slotOf<T>();
        if (slot >= objects_.size()) objects_.resize(slot + 1);
        if (!objects_[slot]) objects_[slot] = std::make_shared<T>();
        return *static_cast<T*>(objects_[slot].get());
    }

private:
    // Each type's place in every store, handed out on the type's first use.
    static size_t nextSlot();
    template <typename T>
    static size_t slotOf() {
        static const size_t slot = nextSlot();
        return slot;
    }

    std::vector<std::shared_ptr<void>> objects_;  // by slot; the pointer ends each with its own type
};

}  // namespace engine
