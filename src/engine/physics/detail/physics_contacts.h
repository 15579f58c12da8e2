#pragma once
// Which colliders touch, from one physics step to the next, and the reports
// that follow from it. Box2D says which pairs touch after each step; this
// keeps the pairs by collider (not by fixture, so a rebuilt fixture keeps its
// pairs) and turns the differences into reports:
//   trigger enter / stay / leave to each trigger side of a pair,
//   3D enter to a trigger volume (the other side hears nothing of it),
//   collision enter to both sides of a solid pair.
// A step's enters and leaves come first, in a fixed order (by the colliders'
// serial numbers), then its stays; so a run repeats exactly. The pairs are
// found by a hash of their serials: a step costs in proportion to the pairs
// that touch, with no sorting but that of the few that begin or end.
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;

enum class ReportKind { TriggerEnter, TriggerStay, TriggerLeave, CollisionEnter, Trigger3DEnter };

// A pair that Box2D found touching, with the trigger flags its fixtures had.
struct TouchingPair {
    Collider* a;
    Collider* b;
    bool triggerA;
    bool triggerB;
};

// A pair by the serials of its colliders, the lower first.
struct PairKey {
    uint64_t low, high;
    bool solid;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& x, const PairKey& y);
};

struct Report {
    ReportKind kind;
    Collider* receiver;
    Collider* other;
    PairKey pair;  // the pair it comes from
};

class ContactTracker {
public:
    // Takes every touching pair of a step; returns what to report, valid
    // until the next update.
    const std::vector<Report>& update(const std::vector<TouchingPair>& touching);
    // Ends the pairs of a collider that went away; writes over `leaves` the
    // leave reports for the trigger areas it was inside.
    void remove(const Collider& gone, std::vector<Report>& leaves);
    // Whether a report still holds: enters and stays need their pair to
    // exist still. A delivered trigger enter is what later allows stays and
    // the leave.
    bool claim(const Report& report);
    void clear();

private:
    struct KeyHash {
        size_t operator()(const PairKey& k) const;
    };
    struct Pair {
        PairKey key;
        Collider* a;  // the lower serial
        Collider* b;
        bool triggerA, triggerB;
        bool enteredA = false, enteredB = false;
        uint64_t seenAt = 0;  // the last step that found it touching
    };
    static Pair makePair(const TouchingPair& t);
    Pair* find(const PairKey& key);
    void note(const TouchingPair& t);
    void erase(size_t index);
    static void appendEnters(const Pair& p, std::vector<Report>& out);
    static void appendStays(const Pair& p, std::vector<Report>& out);
    static void appendLeaves(const Pair& p, const Collider* except, std::vector<Report>& out);

    std::vector<Pair> pairs_;                               // in no particular order
    std::pmr::unsynchronized_pool_resource atNodes_;        // so that pairs coming and going reuse the nodes
    std::pmr::unordered_map<PairKey, size_t, KeyHash> at_{&atNodes_};  // where each pair is in pairs_
    uint64_t step_ = 0;
    std::vector<Report> reports_, stays_;  // kept to spare allocations
};

}  // namespace engine
