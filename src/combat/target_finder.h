#pragma once
// The unit's watchers: an immediate search for the first attackable enemy of
// the bank, a scan that repeats it until one is found, a watch on one enemy
// until it becomes attackable, and a watch on one enemy until it dies. All
// poll every FRAME_RATE seconds of game time (standing still while paused)
// and are stopped by clearing their flag.
//
// Subscribers of OnTargetInFieldOfView are one-shot: every report and every
// stopScannings drops them, so a caller subscribes before each start.
#include "combat/targets_view.h"
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace game {

class Skill;

class TargetFinder : public engine::Component {
public:
    // Raised once when a scanning watcher has found its target. After a
    // report of the attackability watch it holds no callback list at all
    // until the next subscription.
    engine::Event<engine::EntityRef> OnTargetInFieldOfView;
    // Raised when the target of the death watch is gone or inactive.
    engine::Event<> OnTargetDeath;

    // The first entry of `view`, in its order, that `skill` can attack now.
    engine::EntityRef findAnAttackableTarget(const TargetsView& view, const Skill& skill) const;
    // The scan keeps the live view and re-reads it at every step. Does
    // nothing while a scanning watcher (either kind) is flagged; on an
    // inactive entity it only sets the flag.
    void startScanningForAnAttackableTarget(TargetsView view, const Skill& skill);
    void startTrackIfATargetAttackable(engine::EntityRef target, const Skill& skill);
    void stopScannings();
    // Does nothing while a death watch is flagged; on an inactive entity it
    // only sets the flag.
    void StartTrackIfTargetAlive(engine::EntityRef target);
    void stopTackIfTargetAlive() { _isTrackingIfTargetAlive = false; }

    bool isScanning() const { return _isScanning; }
    bool isTrackingIfTargetAlive() const { return _isTrackingIfTargetAlive; }

private:
    engine::Routine autoScan(TargetsView view, engine::Ref<Skill> skill);
    engine::Routine trackIfATargetAttackable(engine::EntityRef target, engine::Ref<Skill> skill);
    engine::Routine TrackIfTargetAlive(engine::EntityRef target);
    // A restart ends the earlier watcher of its kind for good, so a watcher
    // stopped and restarted within one period never goes on following its
    // old target (one that is running now ends at its next wait).
    void restart(engine::Routine routine, const char* kind);

    bool _isScanning = false;
    bool _isTrackingIfTargetAlive = false;
};

}  // namespace game
