/*
 * Compares the touching pairs of a step with those of the step before and turns the differences
 * into reports. Both lists are sorted by the same key, so update finds new, lasting and ended
 * pairs in one merge pass. The reports then come back through claim, which marks a trigger side as
 * entered; stays and leaves are made only for marked sides. remove takes a collider's pairs out
 * between updates, since pairs_ holds plain pointers to it.
 */
#include "platform/physics_contacts.h"

#include <algorithm>
#include <tuple>

#include "platform/collider.h"

namespace engine {

namespace {
// A 2D trigger hears of the other side unless that side is a 3D volume.
bool hearsTrigger(bool trigger, const Collider& self, const Collider& other) {
    return trigger && !self.isVolume3D() && !other.isVolume3D();
}
}  // namespace

// Puts the lower serial first and swaps the trigger flags along with the colliders, so a touch of
// 7 with 3 and one of 3 with 7 give the same key.
ContactTracker::Pair ContactTracker::makePair(const Touch& t) {
    Touch s = t.a->serial() < t.b->serial() ? t : Touch{t.b, t.a, t.triggerB, t.triggerA};
    bool solid = !s.triggerA && !s.triggerB;
    return Pair{s.a->serial(), s.b->serial(), solid, s.a, s.b, s.triggerA, s.triggerB};
}

bool ContactTracker::keyLess(const Pair& x, const Pair& y) {
    return std::tie(x.low, x.high, x.solid) < std::tie(y.low, y.high, y.solid);
}

// Binary search, which relies on pairs_ staying sorted. The null colliders in the key do no harm
// because keyLess reads only the serials and solid. The result points into pairs_ and holds until
// that vector changes.
ContactTracker::Pair* ContactTracker::find(uint64_t low, uint64_t high, bool solid) {
    Pair key{low, high, solid, nullptr, nullptr, false, false};
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, keyLess);
    return it != pairs_.end() && !keyLess(key, *it) ? &*it : nullptr;
}

void ContactTracker::appendEnters(const Pair& p, std::vector<Report>& out) {
    auto add = [&](ReportKind kind, Collider* receiver, Collider* other) {
        out.push_back({kind, receiver, other, p.low, p.high, p.solid});
    };
    if (p.solid) {
        add(ReportKind::CollisionEnter, p.a, p.b);
        add(ReportKind::CollisionEnter, p.b, p.a);
        return;
    }
    if (p.triggerA && p.a->isVolume3D()) add(ReportKind::Trigger3DEnter, p.a, p.b);
    if (p.triggerB && p.b->isVolume3D()) add(ReportKind::Trigger3DEnter, p.b, p.a);
    if (hearsTrigger(p.triggerA, *p.a, *p.b)) add(ReportKind::TriggerEnter, p.a, p.b);
    if (hearsTrigger(p.triggerB, *p.b, *p.a)) add(ReportKind::TriggerEnter, p.b, p.a);
}

void ContactTracker::appendStays(const Pair& p, std::vector<Report>& out) {
    if (p.enteredA) out.push_back({ReportKind::TriggerStay, p.a, p.b, p.low, p.high, p.solid});
    if (p.enteredB) out.push_back({ReportKind::TriggerStay, p.b, p.a, p.low, p.high, p.solid});
}

// The collider passed as except gets no leave of its own; only the other side of its pairs hears
// of it.
void ContactTracker::appendLeaves(const Pair& p, const Collider* except, std::vector<Report>& out) {
    if (p.enteredA && p.a != except) out.push_back({ReportKind::TriggerLeave, p.a, p.b, p.low, p.high, p.solid});
    if (p.enteredB && p.b != except) out.push_back({ReportKind::TriggerLeave, p.b, p.a, p.low, p.high, p.solid});
}

std::vector<Report> ContactTracker::update(std::vector<Touch> touching) {
    std::vector<Pair> now;
    now.reserve(touching.size());
    for (const Touch& t : touching) now.push_back(makePair(t));
    std::sort(now.begin(), now.end(), keyLess);
    // Touches of the same two colliders with equal solid state become one pair, so each side is
    // told once. Sorting first has put them side by side.
    now.erase(std::unique(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return !keyLess(x, y) && !keyLess(y, x); }),
              now.end());

    std::vector<Report> reports;
    auto before = pairs_.begin();
    for (Pair& p : now) {
        // Old pairs with a smaller key have ended. With (1,2) and (1,5) before and (1,3) and (1,5)
        // now, (1,2) leaves, (1,3) enters and (1,5) stays.
        for (; before != pairs_.end() && keyLess(*before, p); ++before) appendLeaves(*before, nullptr, reports);
        bool persists = before != pairs_.end() && !keyLess(p, *before);
        if (persists) {
            // The new pair starts with both flags false; without this copy a lasting contact would
            // lose its stays and its leave.
            p.enteredA = before->enteredA;
            p.enteredB = before->enteredB;
            appendStays(p, reports);
            ++before;
        } else {
            appendEnters(p, reports);
        }
    }
    for (; before != pairs_.end(); ++before) appendLeaves(*before, nullptr, reports);
    pairs_ = std::move(now);
    return reports;
}

std::vector<Report> ContactTracker::remove(const Collider& gone) {
    std::vector<Report> reports;
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.a != &gone && p.b != &gone) return false;
        appendLeaves(p, &gone, reports);
        return true;
    });
    return reports;
}

bool ContactTracker::claim(const Report& r) {
    // The pair of a leave is already out of pairs_, so looking it up would wrongly drop the
    // report.
    if (r.kind == ReportKind::TriggerLeave) return true;
    Pair* p = find(r.pairLow, r.pairHigh, r.solidPair);
    if (!p) return false;
    bool receiverIsA = p->a == r.receiver;
    bool& entered = receiverIsA ? p->enteredA : p->enteredB;
    if (r.kind == ReportKind::TriggerEnter) entered = true;
    if (r.kind == ReportKind::TriggerStay) return entered;
    return true;
}

}  // namespace engine
