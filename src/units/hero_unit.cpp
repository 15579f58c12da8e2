#include "units/hero_unit.h"

#include <fmt/format.h>

#include "combat/scanner_in.h"
#include "combat/scanner_out.h"
#include "combat/skill.h"
#include "combat/target_finder.h"
#include "combat/targets_bank.h"
#include "engine/data/fields.h"
#include "foundation/hero_data_manage.h"
#include "foundation/team_tool.h"
#include "foundation/test.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/navigation/path_agent.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/world.h"
#include "sound/sound_manager.h"
#include "units/health.h"
#include "units/movment2d.h"
#include "units/unit_respawner.h"

namespace game {

namespace {
constexpr int kTargetFrameRate = 300;
constexpr float kReevaluationInterval = 0.05f;  // seconds of game time
constexpr const char* kReevaluation = "manageHero";
}  // namespace

const engine::FieldTable<HeroUnit> HeroUnit::fields{
    engine::field("isRespawnable", &HeroUnit::isRespawnable),
    engine::field("heroTeam", &HeroUnit::heroTeam),
    engine::field("_commandCost", &HeroUnit::_commandCost)};

// ------------------------------------------------------------ wiring

// A unit put together without its parts (a scene's typo) must not bring the
// game down: it says what is missing and stays out of play.
std::string_view HeroUnit::missingPart() const {
    const engine::Entity& e = entity();
    if (!e.getComponent<Skill>()) return "Skill";
    if (!e.getComponent<Movment2D>()) return "Movment2D";
    if (!e.getComponent<engine::PathAgent>()) return "PathAgent";
    if (!e.getComponent<TargetsBank>()) return "TargetsBank";
    if (!e.getComponent<TargetFinder>()) return "TargetFinder";
    if (!e.getComponentInChildren<ScannerIn>()) return "ScannerIn";
    if (!e.getComponentInChildren<ScannerOut>()) return "ScannerOut";
    if (!e.getComponentInChildren<Health>()) return "Health";
    return {};
}

void HeroUnit::onCreate() {
    if (std::string_view missing = missingPart(); !missing.empty()) {
        engine::logError(fmt::format("HeroUnit on '{}' has no {}; the unit takes no part", entity().name(), missing));
        setEnabled(false);
        return;
    }
    _wired = true;
    _targetToAttack = {};
    _status = ObjStatus::idle;
    _skill = entity().getComponent<Skill>();
    _movement = entity().getComponent<Movment2D>();
    initTargetsBank();
    _targetFinder = entity().getComponent<TargetFinder>();
    _targetFinder->OnTargetDeath.subscribe(this, &HeroUnit::manageTargetObjDeath);
    initScanners();
    initHeroHealth();
}

void HeroUnit::initTargetsBank() {
    _targetsBank = entity().getComponent<TargetsBank>();
    _targetsBank->OnAddTargetToBank.subscribe(this, &HeroUnit::manageTargetAddToBank);
    _targetsBank->OnRemoveTargetFromBank.subscribe(this, &HeroUnit::manageTargetRemoveFromBank);
}

// The unit's own sensors feed its own bank: entering the inner area adds an
// enemy, leaving the outer area removes it.
void HeroUnit::initScanners() {
    _scannerIn = entity().getComponentInChildren<ScannerIn>();
    _scannerIn->OnObjEnter.subscribe(_targetsBank, &TargetsBank::AddTargetToBank);
    _scannerOut = entity().getComponentInChildren<ScannerOut>();
    _scannerOut->OnObjExit.subscribe(_targetsBank, &TargetsBank::RemoveTargetFromBank);
}

void HeroUnit::initHeroHealth() {
    _health = entity().getComponentInChildren<Health>();
    _health->OnDeath.subscribe(this, &HeroUnit::Die);
    if (!isRespawnable) return;
    // After Die: the orders are cancelled before the respawn parks the unit.
    // Without a battle manager the unit stays dead, like one that never returns.
    engine::Entity* manager = world().findByName("BattleManager");
    if (auto* respawner = manager ? manager->getComponent<UnitRespawner>() : nullptr)
        _health->OnDeath.subscribe(respawner, &UnitRespawner::DieAndRespawn);
}

void HeroUnit::onStart() { Start(); }

void HeroUnit::Start() {
    if (!_wired) return;
    initData();
    world().clock().setTargetFrameRate(kTargetFrameRate);
    // One re-evaluation at a time, even if the start steps run on an active unit.
    stopRoutines(kReevaluation);
    startRoutine(Test::ActiveOnIntervals([this] { manageHero(); }, kReevaluationInterval), kReevaluation);
}

void HeroUnit::initData() {
    if (const HeroData* data = heroData()) heroTeam = data->getTeam();
    std::string_view name = teamName(heroTeam).value_or("");
    entity().setTag(std::string(name));
    if (int layer = TeamTool::getTeamLayer(world(), name); layer >= 0) entity().setLayer(layer);
}

void HeroUnit::onEnable() { OnRespawn.raise(entityRef()); }

void HeroUnit::onFrame() {
    if (!isUnderDebuff) return;
    if (static_cast<float>(world().clock().gameClock()) - timeDebuffStarted <= deBuffDuration) return;
    isUnderDebuff = false;
    if (auto* sprite = entity().getComponentInChildren<engine::SpriteRenderer>())
        sprite->setColor(engine::Color::white());
}

void HeroUnit::countKill(engine::EntityRef victim) {
    ++kills_;
    if (!entity().compareTag("HeroUnit") || !victim || !victim->compareTag("EnemyUnit")) return;
    OnHeroKill.raise(victim);
    SoundManager::PlaySoundOrLog(world(), Sound::EnemyKilled, "No Sound for the kill was found");
}

void HeroUnit::setDebuffColor(engine::Color debuffColor, float duration) {
    isUnderDebuff = true;
    timeDebuffStarted = static_cast<float>(world().clock().gameClock());
    deBuffDuration = duration;
    if (auto* sprite = entity().getComponentInChildren<engine::SpriteRenderer>()) sprite->setColor(debuffColor);
}

// ------------------------------------------------------------ orders

void HeroUnit::CancelOrders() {
    if (!_wired) return;
    _targetObj = {};
    _targetFinder->stopTackIfTargetAlive();
    prepareForNewOrder();
}

void HeroUnit::prepareForNewOrder() {
    _targetToAttack = {};
    _targetFinder->stopScannings();
    _movement->StopMovment();
}

void HeroUnit::GoTo(engine::Vec3 desiredPos) {
    if (!_wired) return;
    CancelOrders();
    _movement->OnFinishMovment.subscribe(this, &HeroUnit::manageHero);
    _movement->GoTo({desiredPos.x, desiredPos.y});
}

void HeroUnit::SetTargetObj(engine::EntityRef target) {
    if (!_wired) return;
    CancelOrders();
    _targetObj = target;
    _targetFinder->StartTrackIfTargetAlive(target);
    manageHero();
}

void HeroUnit::GoAfter(engine::EntityRef target) {
    if (_wired) _movement->GoAfterTarget(target);
}

void HeroUnit::Die(engine::EntityRef) {
    ++deaths_;
    CancelOrders();
}

// ------------------------------------------------------------ decisions

void HeroUnit::manageHero() {
    if (!_movement->IsObjMoving() && !_movement->IsObjRotatingOnly()) manageHeroIdle();
}

void HeroUnit::manageHeroIdle() {
    if (_targetToAttack.exists() && _skill->isTargetAttackable(_targetToAttack)) return;
    if (_targetObj.exists()) {
        prepareForNewOrder();
        _movement->GoAfterTarget(_targetObj);
    }
    // An ordered unit still attacks the first attackable enemy of its bank,
    // keeping its order; this also stops the chase started just above.
    engine::EntityRef target = _targetFinder->findAnAttackableTarget(_targetsBank->GetTargetsList(), *_skill);
    if (target.exists()) {
        prepareForNewOrder();
        _targetToAttack = target;
        prepareToAttack();
        return;
    }
    _targetToAttack = {};
    if (!_targetsBank->isThereATarget()) return;
    startScanningTheBank();
}

void HeroUnit::startScanningTheBank() {
    _targetFinder->OnTargetInFieldOfView.subscribe(this, &HeroUnit::manageTargetAddDuringIdle);
    _targetFinder->startScanningForAnAttackableTarget(_targetsBank->GetTargetsList(), *_skill);
}

void HeroUnit::prepareToAttack() {
    if (_movement->IsObjRotatingOnly()) return;
    _movement->OnFinishRotation.subscribe(this, &HeroUnit::attack);
    _movement->OnFinishMovment.subscribe(this, &HeroUnit::manageHero);
    // May raise OnFinishRotation, and so attack, before it returns.
    _movement->TargetLock(_targetToAttack, _skill->GetRange());
}

// The rotation lock reports facing every few steps; the skill's cooldown sets the rate.
void HeroUnit::attack() { _skill->attack(); }

// ------------------------------------------------------------ bank additions

void HeroUnit::manageTargetAddToBank(engine::EntityRef target) {
    if (_movement->IsObjMoving())
        manageTargetAddDuringMovment(target);
    else
        manageTargetAddDuringIdle(target);
}

void HeroUnit::manageTargetAddDuringMovment(engine::EntityRef target) {
    // A unit walking to a point has no order target and ignores every enemy.
    if (!(target == _targetObj)) return;
    if (_skill->isTargetAttackable(target)) {
        prepareForNewOrder();
        _targetToAttack = target;
        prepareToAttack();
        return;
    }
    _targetFinder->stopScannings();
    // The attackability watch reports a gone or inactive target at once, so
    // watching it again would re-enter here without end; the death watch
    // ends such an order within one polling period.
    if (!_targetObj.exists() || !_targetObj->activeInHierarchy()) return;
    _targetFinder->OnTargetInFieldOfView.subscribe(this, &HeroUnit::manageTargetAddDuringMovment);
    _targetFinder->startTrackIfATargetAttackable(_targetObj, *_skill);
}

void HeroUnit::manageTargetAddDuringIdle(engine::EntityRef target) {
    bool attackingOrderTarget = _targetObj.exists() && _targetToAttack == _targetObj;
    bool attackingWithoutOrder = !_targetObj.exists() && _targetToAttack.exists();
    if (attackingOrderTarget || attackingWithoutOrder) return;
    if (_skill->isTargetAttackable(target)) {
        // A unit with an order ignores other enemies here.
        if (!(target == _targetObj) && _targetObj.exists()) return;
        prepareForNewOrder();
        _targetToAttack = target;
        prepareToAttack();
        return;
    }
    startScanningTheBank();
}

// ------------------------------------------------------------ bank removals

void HeroUnit::manageTargetRemoveFromBank(engine::EntityRef target) {
    if (_movement->IsObjMoving())
        manageTargetRemoveDuringMovment(target);
    else
        manageTargetRemoveDuringIdle(target);
}

void HeroUnit::manageTargetRemoveDuringMovment(engine::EntityRef target) {
    if (!(target == _targetObj)) return;
    _targetFinder->stopScannings();
    // A removed entry that no longer exists equals the empty order target of
    // a unit walking to a point: it stops the walk and re-evaluates.
    if (!_targetObj.exists()) {
        prepareForNewOrder();
        manageTargetRemoveDuringIdle(target);
    }
}

void HeroUnit::manageTargetRemoveDuringIdle(engine::EntityRef target) {
    if (_targetObj.exists() && target == _targetObj) {
        // The order target went out of sight: chase it.
        prepareForNewOrder();
        _movement->GoAfterTarget(target);
        return;
    }
    if (target == _targetToAttack) manageHeroIdle();
}

void HeroUnit::manageTargetObjDeath() {
    CancelOrders();
    manageHeroIdle();
}

// ------------------------------------------------------------ data

const HeroData* HeroUnit::heroData() const {
    auto* manage = entity().getComponent<HeroDataManage>();
    return manage ? manage->GetData().get() : nullptr;
}

int HeroUnit::getId() {
    if (_id == -1)
        if (const HeroData* data = heroData()) _id = data->getHeroId();
    return _id;
}

engine::PictureRef HeroUnit::getImage() const {
    if (const HeroData* data = heroData()) return data->getHeroImage();
    engine::logError(fmt::format("Could not find the unit data: {}", entity().name()));
    return {};
}

float HeroUnit::currentHealth() const { return _health ? _health->GetCurrentHealth() : 0; }

}  // namespace game
