#pragma once
// The controller of one battle unit, hero or enemy alike. It wires the unit's
// parts together at creation and decides, whenever something changes, what
// the unit does next: walk to a point, chase the enemy it was ordered to
// attack, turn to an attackable enemy and attack it, or scan for one. It
// never chases an enemy it was not ordered to attack, and ignores enemies
// while it walks to a point. Besides the events of its parts, a
// re-evaluation every 0.05 s of game time brings it back to a decision.
#include <string_view>

#include "foundation/team.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"
#include "units/obj_status.h"

namespace game {

class Skill;
class Movment2D;
class ScannerIn;
class ScannerOut;
class Health;
class TargetsBank;
class TargetFinder;
class HeroData;

class HeroUnit : public engine::Component {
public:
    // Raised with the unit's entity at each activation, the first included.
    engine::Event<engine::EntityRef> OnRespawn;
    // Raised by the battle manager when this unit becomes the selected hero.
    engine::Event<engine::EntityRef> OnUnitSelect;
    // Raised with the enemy when this unit, a hero, dealt it its last hit.
    engine::Event<engine::EntityRef> OnHeroKill;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onFrame() override;

    // The start steps: team, tag and layer from the hero data, the frame-rate
    // target and the re-evaluation. The respawn runs them again, since the
    // engine calls a start hook only once.
    void Start();

    // Orders.
    void GoTo(engine::Vec3 desiredPos);
    void SetTargetObj(engine::EntityRef target);
    void CancelOrders();
    void GoAfter(engine::EntityRef target);

    // Listener of the unit's own death.
    void Die(engine::EntityRef hero);

    engine::EntityRef GetHeroTargetObj() const { return _targetObj; }
    float GetHeroCommandCost() const { return _commandCost; }
    // Tints the first sprite for `duration` seconds; a second call replaces
    // colour, start and duration.
    void setDebuffColor(engine::Color debuffColor, float duration);
    int getId();
    // The portrait of the hero data; none, with an error line, without data.
    engine::PictureRef getImage() const;

    Team team() const { return heroTeam; }
    // Deaths since the unit was created, for the run report.
    int deaths() const { return deaths_; }
    // Units this one dealt the last hit to (the run report's figure).
    int kills() const { return kills_; }
    // The last hit on `victim` was this unit's. A hero felling an enemy is
    // told to the player: the kill sound and OnHeroKill.
    void countKill(engine::EntityRef victim);
    float currentHealth() const;

    static const engine::FieldTable<HeroUnit> fields;

private:
    const HeroData* heroData() const;
    std::string_view missingPart() const;
    void initData();
    void initTargetsBank();
    void initScanners();
    void initHeroHealth();

    void prepareForNewOrder();
    void manageHero();
    void manageHeroIdle();
    void prepareToAttack();
    void attack();
    void manageTargetAddToBank(engine::EntityRef target);
    void manageTargetAddDuringMovment(engine::EntityRef target);
    void manageTargetAddDuringIdle(engine::EntityRef target);
    void manageTargetRemoveFromBank(engine::EntityRef target);
    void manageTargetRemoveDuringMovment(engine::EntityRef target);
    void manageTargetRemoveDuringIdle(engine::EntityRef target);
    void manageTargetObjDeath();
    void startScanningTheBank();

    int _id = -1;  // hero id cache; -1 until read
    // Parts of this unit's own entity and children: they live and die with it.
    Skill* _skill = nullptr;
    engine::EntityRef _targetToAttack;  // the enemy turned to and attacked now
    engine::EntityRef _targetObj;       // the enemy an attack order named
    ObjStatus _status = ObjStatus::idle;
    Movment2D* _movement = nullptr;
    ScannerIn* _scannerIn = nullptr;
    ScannerOut* _scannerOut = nullptr;
    Health* _health = nullptr;
    TargetsBank* _targetsBank = nullptr;
    TargetFinder* _targetFinder = nullptr;
    bool isRespawnable = false;  // death hands the unit to the respawn
    Team heroTeam = Team::HeroUnit;  // replaced at start by the hero data's team
    float _commandCost = 1;      // command points one order to this unit costs
    bool isUnderDebuff = false;
    float timeDebuffStarted = 0;  // game clock, seconds
    float deBuffDuration = 0;     // seconds
    bool _wired = false;  // every part of the unit was there at creation
    int deaths_ = 0;
    int kills_ = 0;
};

}  // namespace game
