#pragma once
// Which colliders touch, from one physics step to the next, and the reports
// that follow from it. Box2D says which pairs touch after each step; this
// keeps the pairs by collider (not by fixture, so a rebuilt fixture keeps its
// pairs) and turns the differences into reports:
//   trigger enter / stay / leave to each trigger side of a pair,
//   3D enter to a trigger volume (the other side hears nothing of it),
//   collision enter to both sides of a solid pair.
// Reports are made in a fixed order (by the colliders' serial numbers), so a
// run repeats exactly.
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

enum class ReportKind { TriggerEnter, TriggerStay, TriggerLeave, CollisionEnter, Trigger3DEnter };

// A pair that Box2D found touching, with the trigger flags its fixtures had.
struct Touch {
    Collider* a;
    Collider* b;
    bool triggerA;
    bool triggerB;
};

struct Report {
    ReportKind kind;
    Collider* receiver;
    Collider* other;
    uint64_t pairLow, pairHigh;  // the pair it comes from, by serial
    bool solidPair;
};

class ContactTracker {
public:
    // Takes every touching pair of a step; returns what to report.
    std::vector<Report> update(std::vector<Touch> touching);
    // Ends the pairs of a collider that went away; returns leave reports for
    // the trigger areas it was inside.
    std::vector<Report> remove(const Collider& gone);
    // Whether a report still holds: enters and stays need their pair to
    // exist still. A delivered trigger enter is what later allows stays and
    // the leave.
    bool claim(const Report& report);
    void clear() { pairs_.clear(); }

private:
    struct Pair {
        uint64_t low, high;
        bool solid;
        Collider* a;  // the lower serial
        Collider* b;
        bool triggerA, triggerB;
        bool enteredA = false, enteredB = false;
    };
    static Pair makePair(const Touch& t);
    static bool keyLess(const Pair& x, const Pair& y);
    Pair* find(uint64_t low, uint64_t high, bool solid);
    static void appendEnters(const Pair& p, std::vector<Report>& out);
    static void appendStays(const Pair& p, std::vector<Report>& out);
    static void appendLeaves(const Pair& p, const Collider* except, std::vector<Report>& out);

    std::vector<Pair> pairs_;  // sorted by (low, high, solid)
};

}  // namespace engine
