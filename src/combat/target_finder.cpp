#include "combat/target_finder.h"

#include "combat/skill.h"
#include "foundation/global_code_settings.h"
#include "engine/core/entity.h"

namespace game {

namespace {

constexpr const char* kScanning = "scanning";
constexpr const char* kDeathWatch = "death watch";

engine::WaitSeconds onePeriod() { return engine::WaitSeconds(GlobalCodeSettings::FRAME_RATE); }

bool isGoneOrInactive(engine::EntityRef target) { return !target || !target->activeInHierarchy(); }

}  // namespace

void TargetFinder::restart(engine::Routine routine, const char* kind) {
    stopRoutines(kind);
    startRoutine(std::move(routine), kind);
}

engine::EntityRef TargetFinder::findAnAttackableTarget(const TargetsView& view, const Skill& skill) const {
    for (const engine::EntityRef& candidate : view)
        if (candidate && skill.isTargetAttackable(candidate)) return candidate;
    return {};
}

void TargetFinder::startScanningForAnAttackableTarget(TargetsView view, const Skill& skill) {
    if (_isScanning) return;
    _isScanning = true;
    if (entity().activeInHierarchy()) restart(autoScan(std::move(view), engine::refTo(&skill)), kScanning);
}

// The flag is cleared before the report, so a handler can start a new
// watcher at once; the event is reset only after the raise has returned,
// which drops subscriptions made during the raise too.
engine::Routine TargetFinder::autoScan(TargetsView view, engine::Ref<Skill> skill) {
    auto search = [&] { return skill ? findAnAttackableTarget(view, *skill) : engine::EntityRef{}; };
    engine::EntityRef target = search();
    while (!target && _isScanning) {
        co_await onePeriod();
        target = search();
        if (view.empty()) _isScanning = false;
    }
    if (_isScanning && target && !OnTargetInFieldOfView.isNull()) {
        _isScanning = false;
        OnTargetInFieldOfView.raise(target);
        OnTargetInFieldOfView.reset();
    }
    _isScanning = false;
}

void TargetFinder::startTrackIfATargetAttackable(engine::EntityRef target, const Skill& skill) {
    if (_isScanning) return;
    _isScanning = true;
    restart(trackIfATargetAttackable(target, engine::refTo(&skill)), kScanning);
}

// Reports whenever the wait ends with the flag still set, a target that died
// or went away included: the handler tests attackability itself.
engine::Routine TargetFinder::trackIfATargetAttackable(engine::EntityRef target, engine::Ref<Skill> skill) {
    auto attackable = [&] { return skill && skill->isTargetAttackable(target); };
    while (target && !attackable() && _isScanning && target->activeInHierarchy()) co_await onePeriod();
    if (_isScanning && !OnTargetInFieldOfView.isNull()) {
        _isScanning = false;
        OnTargetInFieldOfView.raise(target);
        OnTargetInFieldOfView.clear();
    }
    _isScanning = false;
}

void TargetFinder::stopScannings() {
    _isScanning = false;
    OnTargetInFieldOfView.reset();
}

void TargetFinder::StartTrackIfTargetAlive(engine::EntityRef target) {
    if (_isTrackingIfTargetAlive) return;
    _isTrackingIfTargetAlive = true;
    if (entity().activeInHierarchy()) restart(TrackIfTargetAlive(target), kDeathWatch);
}

// A stopped watch raises nothing, even when its target died within the same
// period.
engine::Routine TargetFinder::TrackIfTargetAlive(engine::EntityRef target) {
    while (!isGoneOrInactive(target) && _isTrackingIfTargetAlive) co_await onePeriod();
    bool stopped = !_isTrackingIfTargetAlive;
    _isTrackingIfTargetAlive = false;
    if (!stopped) OnTargetDeath.raise();
}

}  // namespace game
