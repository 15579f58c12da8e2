#include "engine/physics/detail/physics_contacts.h"

#include <algorithm>
#include <tuple>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {
// A 2D trigger hears of the other side unless that side is a 3D volume.
bool hearsTrigger(bool trigger, const Collider& self, const Collider& other) {
    return trigger && !self.isVolume3D() && !other.isVolume3D();
}

// In pair order. A pair's reports of one step are all of one kind, made for
// its lower side first, so that order is kept without a stable sort (which
// would take a buffer from the heap).
void sortByPair(std::vector<Report>& reports) {
    auto side = [](const Report& r) { return r.receiver->serial() != r.pair.low; };
    std::sort(reports.begin(), reports.end(), [&](const Report& x, const Report& y) {
        if (x.pair == y.pair) return side(x) < side(y);
        return x.pair < y.pair;
    });
}
}  // namespace

bool operator<(const PairKey& x, const PairKey& y) {
    return std::tie(x.low, x.high, x.solid) < std::tie(y.low, y.high, y.solid);
}

size_t ContactTracker::KeyHash::operator()(const PairKey& k) const {
    uint64_t h = (k.low * 0x9E3779B97F4A7C15ull) ^ (k.high + 0x632BE59BD9B4E019ull + (k.low << 6));
    return static_cast<size_t>(h ^ (h >> 29) ^ static_cast<uint64_t>(k.solid));
}

ContactTracker::Pair ContactTracker::makePair(const TouchingPair& t) {
    TouchingPair s = t.a->serial() < t.b->serial() ? t : TouchingPair{t.b, t.a, t.triggerB, t.triggerA};
    bool solid = !s.triggerA && !s.triggerB;
    return Pair{{s.a->serial(), s.b->serial(), solid}, s.a, s.b, s.triggerA, s.triggerB};
}

ContactTracker::Pair* ContactTracker::find(const PairKey& key) {
    auto it = at_.find(key);
    return it != at_.end() ? &pairs_[it->second] : nullptr;
}

void ContactTracker::erase(size_t index) {
    at_.erase(pairs_[index].key);
    if (index + 1 != pairs_.size()) {
        pairs_[index] = pairs_.back();
        at_[pairs_[index].key] = index;
    }
    pairs_.pop_back();
}

void ContactTracker::appendEnters(const Pair& p, std::vector<Report>& out) {
    auto add = [&](ReportKind kind, Collider* receiver, Collider* other) { out.push_back({kind, receiver, other, p.key}); };
    if (p.key.solid) {
        add(ReportKind::CollisionEnter, p.a, p.b);
        add(ReportKind::CollisionEnter, p.b, p.a);
        return;
    }
    if (p.triggerA && p.a->isVolume3D()) add(ReportKind::Trigger3DEnter, p.a, p.b);
    if (p.triggerB && p.b->isVolume3D()) add(ReportKind::Trigger3DEnter, p.b, p.a);
    if (hearsTrigger(p.triggerA, *p.a, *p.b)) add(ReportKind::TriggerEnter, p.a, p.b);
    if (hearsTrigger(p.triggerB, *p.b, *p.a)) add(ReportKind::TriggerEnter, p.b, p.a);
}

// Only to an entity with a stay hook: the rest would walk its components for
// nothing, once per pair and step.
void ContactTracker::appendStays(const Pair& p, std::vector<Report>& out) {
    if (p.enteredA && p.a->hearsTriggerStays()) out.push_back({ReportKind::TriggerStay, p.a, p.b, p.key});
    if (p.enteredB && p.b->hearsTriggerStays()) out.push_back({ReportKind::TriggerStay, p.b, p.a, p.key});
}

void ContactTracker::appendLeaves(const Pair& p, const Collider* except, std::vector<Report>& out) {
    if (p.enteredA && p.a != except) out.push_back({ReportKind::TriggerLeave, p.a, p.b, p.key});
    if (p.enteredB && p.b != except) out.push_back({ReportKind::TriggerLeave, p.b, p.a, p.key});
}

// A pair found touching in this step: new ones enter, known ones take the
// trigger flags their fixtures have now.
void ContactTracker::note(const TouchingPair& t) {
    Pair now = makePair(t);
    now.seenAt = step_;
    auto [it, fresh] = at_.try_emplace(now.key, pairs_.size());
    if (fresh) {
        pairs_.push_back(now);
        appendEnters(now, reports_);
        return;
    }
    Pair& known = pairs_[it->second];
    known.seenAt = step_;
    known.triggerA = now.triggerA;
    known.triggerB = now.triggerB;
}

const std::vector<Report>& ContactTracker::update(const std::vector<TouchingPair>& touching) {
    ++step_;
    reports_.clear();
    stays_.clear();
    for (const TouchingPair& t : touching) note(t);
    // Pairs entered before this step either stay or, not found again, leave.
    for (size_t i = 0; i < pairs_.size();) {
        const Pair& p = pairs_[i];
        if (p.seenAt == step_) {
            appendStays(p, stays_);
            ++i;
            continue;
        }
        appendLeaves(p, nullptr, reports_);
        erase(i);
    }
    sortByPair(reports_);
    reports_.insert(reports_.end(), stays_.begin(), stays_.end());
    return reports_;
}

void ContactTracker::remove(const Collider& gone, std::vector<Report>& leaves) {
    leaves.clear();
    for (size_t i = 0; i < pairs_.size();) {
        const Pair& p = pairs_[i];
        if (p.a != &gone && p.b != &gone) {
            ++i;
            continue;
        }
        appendLeaves(p, &gone, leaves);
        erase(i);
    }
    sortByPair(leaves);
}

bool ContactTracker::claim(const Report& r) {
    if (r.kind == ReportKind::TriggerLeave) return true;
    Pair* p = find(r.pair);
    if (!p) return false;
    bool& entered = p->a == r.receiver ? p->enteredA : p->enteredB;
    if (r.kind == ReportKind::TriggerEnter) entered = true;
    if (r.kind == ReportKind::TriggerStay) return entered;
    return true;
}

void ContactTracker::clear() {
    pairs_.clear();
    at_.clear();
}

}  // namespace engine
