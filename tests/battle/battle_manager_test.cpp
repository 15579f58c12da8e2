// The battle manager in the first battle scene, played with scripted taps as
// a person would: selection, orders and their price, the double-tap cancel,
// the selection that follows deaths, the score's ends and the scene changes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai1.h"
#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "battle/hero_icon.h"
#include "objectives/sugar_manager.h"
#include "engine/core/entity.h"
#include "engine/input/input_script.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/ui/ui_button.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using namespace engine;
using game::BattleManager;
using game::ControlPointsManager;
using game::GameStatus;
using game::Health;
using game::HeroUnit;
using game::SugarManager;
using testing_support::TestWorld;

namespace {

// One frame at 60 frames a second, the slack left where a test looks at the field once a frame.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kClickReported = 0.4;  // a single click is reported 0.3 s of real time after the press
// Ground that no unit covers in the set-up of start(), so a tap here is read as a walk order and
// not as a selection or an attack.
const Vec2 kFreeGround{0, -1.8f};

// Members are destroyed in reverse order, so `listening` has to stay last: the subscriptions go
// first, while the world and the `selections` vector they write to still exist. For the same
// reason `t` stands before the reference into it.
struct BattleManagerTest : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    BattleManager* manager = nullptr;
    ControlPointsManager* points = nullptr;
    std::vector<EntityRef> heroes;
    std::vector<std::string> selections;  // heroes' OnUnitSelect, by name

    BattleManagerTest() { world.scenes().readBuildList(); }

    // `beforeStart` runs between the scene's creation hooks and its start
    // hooks. The start countdown is left out and the enemies stand still
    // without their behaviours, so that taps meet the field as planned.
    void start(const std::function<void()>& beforeStart = {}, std::array<int, 3> deck = {0, 1, 2}) {
        // Reseeded before the load, because the set-up draws from this generator: another seed
        // puts the heroes in another order on the field. The same seed gives each start() the same
        // positions.
        world.random().reseed(3);
        world.scenes().loadNow("Level1");
        // Into the loaded status, as the collection changes it: a load puts a
        // stored deck of unknown heroes right, and a battle without heroes is
        // one of the cases here.
        auto* status = world.findComponent<game::GameStatus>();
        // The deck is captured by value, since the callback runs after start() has returned from
        // this line and may run again on a later update. It must be subscribed before the first
        // frame, in which the battle reads the deck to put its heroes on the field.
        listening.push_back(status->GameStatusUpdate.subscribe([status, deck](bool) { status->deckPlayers = deck; }));
        world.findByName("StartCountdown")->setActive(false);
        for (Entity* e : world.findAllWithTag("EnemyUnit"))
            if (auto* ai = e->getComponent<game::AI1>()) ai->setEnabled(false);
        if (beforeStart) beforeStart();
        // This frame runs the start hooks. The manager's hero list is read only after it.
        t.run(1);
        manager = BattleManager::Instance(world);
        // A fatal assertion leaves only this helper and lets the test go on with null pointers.
        // That is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE, and why the helper has
        // to return void.
        ASSERT_NE(manager, nullptr);
        points = world.findByName("ControlPointsManager")->getComponent<ControlPointsManager>();
        heroes = manager->getHeroes();
        // Only the default deck is held to three heroes; a test with another deck checks the count
        // for itself.
        if (deck == std::array<int, 3>{0, 1, 2}) {
            ASSERT_EQ(heroes.size(), 3u) << "the whole deck is on the field";
        }
        // Subscribed after the first frame, so the automatic selection made at the start of the
        // battle is not recorded: `selections` holds only what happens afterwards.
        for (EntityRef hero : heroes)
            listening.push_back(controller(hero).OnUnitSelect.subscribe([this](EntityRef e) { selections.push_back(e->name()); }));
    }

    static HeroUnit& controller(EntityRef unit) { return *unit->getComponent<HeroUnit>(); }
    static Health& health(EntityRef unit) { return *unit->getComponentInChildren<Health>(); }
    // An empty reference stands for "no hero selected", so the result can be compared with any
    // hero without a null check.
    EntityRef selected() const {
        HeroUnit* hero = manager->currentUnit();
        return hero ? hero->entityRef() : EntityRef{};
    }
    // Active or not.
    Entity& named(const char* name) const {
        // Goes through all entities because the panels and markers asked for are often inactive.
        // The first match wins, and a missing name throws with that name instead of failing later
        // on a null pointer.
        for (Entity* e : world.allEntities())
            if (e->name() == name) return *e;
        throw std::runtime_error(std::string("no entity ") + name);
    }
    // The order markers of the HUD.
    Entity& marker(const char* name) const { return *world.findByName("InteractionManager")->childByName(name); }
    // A marker is moved under the unit it marks, so its parent tells whom it points at. The search
    // ends at the first entity of that name: null means either that there is none or that it sits
    // under something else. Whether the marker is visible has to be checked apart.
    Entity* markerIn(const char* name, EntityRef unit) const {
        for (Entity* e : world.allEntities())
            if (e->name() == name) return e->parent() == unit.get() ? e : nullptr;
        return nullptr;
    }
    EntityRef enemy(const char* name) const { return world.findByName(name)->ref(); }
    static Vec2 at(EntityRef unit) { return {unit->position().x, unit->position().y}; }
    float heroPoints() const { return points->GetTeamBalance(0); }

    // Taps at world points, `gap` frames apart, starting next frame.
    void tap(const std::vector<Vec2>& where, int gap = 5) {
        // Script frames are absolute, so they are counted from the clock. At frame 100 with a gap
        // of 5, two taps land on frames 101 and 106. The script holds one JSON object per line,
        // and the doubled braces are how fmt writes a single one.
        std::string script;
        uint64_t frame = world.clock().frameCount() + 1;
        for (Vec2 p : where) {
            script += fmt::format(R"({{"frame": {}, "pointer": "tap", "world": [{}, {}]}})", frame, p.x, p.y) + "\n";
            frame += static_cast<uint64_t>(gap);
        }
        Presentation::of(world).playScript(InputScript::parse(script, "taps"));
    }
    void tapAndWait(Vec2 where) {
        tap({where});
        t.runSeconds(kClickReported);
    }
    // Far more damage than a unit has health. The death and its listeners run inside this call, so
    // a test can look at the new selection without running a frame.
    void kill(EntityRef unit) { health(unit).TakeDamage(100000); }
    std::vector<engine::Connection> listening;
};

}  // namespace

TEST_F(BattleManagerTest, TapsSelectAHeroSendItAcrossTheFieldAndOrderAnAttackEachPaid) {
    ASSERT_NO_FATAL_FAILURE(start());
    EntityRef first = heroes[0], other = heroes[1];
    EXPECT_EQ(selected(), first);
    selections.clear();

    // The single tap is used throughout this test, with a wait after each one, so that no two taps
    // join into a double tap.
    tapAndWait(at(first));
    EXPECT_TRUE(selections.empty()) << "a tap on the selected hero gives no new selection";

    tapAndWait(at(other));
    EXPECT_EQ(selected(), other);
    EXPECT_EQ(selections, std::vector<std::string>{other->name()});
    EXPECT_NE(markerIn("SelectArrow", other), nullptr) << "the select marker moved onto the tapped hero";

    float cost = controller(other).GetHeroCommandCost();
    float before = heroPoints();
    tapAndWait(kFreeGround);
    // The half point of tolerance covers the refill of one point a second. From a full pool only
    // the time after the payment counts, about 0.1 s of the 0.4 s wait, so a cost of 2 would leave
    // about 8.1.
    EXPECT_NEAR(heroPoints(), before - cost, 0.5f) << "the walk was paid from the heroes' pool";
    // The walk marker stays under the HUD's manager and takes a place on the field, while the
    // select and attack markers move under a unit and travel with it.
    Entity* walkMarker = markerIn("WalkArrow", world.findByName("InteractionManager")->ref());
    ASSERT_NE(walkMarker, nullptr);
    EXPECT_TRUE(walkMarker->activeSelf());
    EXPECT_LT((Vec2{walkMarker->position().x, walkMarker->position().y} - kFreeGround).magnitude(), 0.01f)
        << "the walk marker is where the ground was tapped";
    t.runSeconds(3);
    EXPECT_LT((at(other) - kFreeGround).magnitude(), 0.4f) << "the selected hero walked to the tapped ground";
    EXPECT_GT((at(first) - kFreeGround).magnitude(), 1.0f) << "the other heroes stayed";

    // Read again because the pool has refilled during the three seconds of walking. If it is still
    // short of full, the whole 0.4 s wait adds about 0.4 points, which the tolerance below just
    // covers.
    before = heroPoints();
    EntityRef target = enemy("Enemy101");
    tapAndWait(at(target));
    EXPECT_EQ(controller(other).GetHeroTargetObj(), target);
    EXPECT_NEAR(heroPoints(), before - cost, 0.5f) << "the attack order was paid";
    EXPECT_NE(markerIn("AttackArrow", target), nullptr) << "the attack marker sits on the enemy";
}

TEST_F(BattleManagerTest, ADoubleTapOnTheSelectedHeroCancelsItsOrdersForFreeAndMarksAGreenCircle) {
    ASSERT_NO_FATAL_FAILURE(start());
    EntityRef hero = selected();
    // Gives the hero an order first, so that the double tap has something to cancel.
    tapAndWait(at(enemy("Enemy100")));
    ASSERT_EQ(controller(hero).GetHeroTargetObj(), enemy("Enemy100"));

    // Compared with "not less" further down, because the pool may refill between the two readings.
    float before = heroPoints();
    Vec2 where = at(hero);
    // Four frames are about 0.07 s, well inside the 0.3 s after which a lone tap is reported as a
    // single click.
    tap({where, where}, 4);
    // The taps fall on the first and the fifth frame from here, so six frames include the second
    // tap and end long before the 0.3 s mark disappears.
    t.run(6);
    EXPECT_FALSE(controller(hero).GetHeroTargetObj()) << "the attack order is cancelled";
    EXPECT_GE(heroPoints(), before) << "cancelling costs nothing";
    Entity* circle = world.findByName("Circle");
    ASSERT_NE(circle, nullptr) << "the cancel mark is drawn";
    auto* line = circle->getComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startColor, (Color{0, 1, 0, 1}));
    // Round the hero where it stands on the field (x and y), not at height 0.
    EXPECT_LT((Vec2{circle->position().x, circle->position().y} - where).magnitude(), 0.3f);
    t.runSeconds(0.5);
    EXPECT_EQ(world.findByName("Circle"), nullptr) << "the mark lasts 0.3 s";
    EXPECT_EQ(selected(), hero);
}

TEST_F(BattleManagerTest, ADoubleTapOnAnotherHeroSelectsIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    EntityRef other = heroes[2];
    selections.clear();
    // The double tap cancels orders only on the hero already selected. On another hero it counts
    // as one selection, not two, and the list below holds a single name.
    tap({at(other), at(other)}, 4);
    t.run(6);
    EXPECT_EQ(selected(), other);
    EXPECT_EQ(selections, std::vector<std::string>{other->name()});
}

TEST_F(BattleManagerTest, TheHeroIconsShowTheBattlesHeroesAndATapOnOneSelectsItsHero) {
    ASSERT_NO_FATAL_FAILURE(start());
    selections.clear();
    // The icons go left to right as the heroes stand on the field.
    std::vector<EntityRef> byX = heroes;
    // The manager's list keeps its own order, which need not be the order on the field, so a
    // sorted copy is compared and `heroes` stays as it is.
    std::sort(byX.begin(), byX.end(), [](EntityRef a, EntityRef b) { return a->position().x < b->position().x; });
    for (size_t i = 0; i < heroes.size(); ++i) {
        auto* icon = world.findByName(fmt::format("HeroIcon {}", i).c_str())->getComponent<game::HeroIcon>();
        EXPECT_EQ(icon->getHero(), byX[i]) << "icon " << i;
    }
    // The third icon, in screen pixels of the 540 x 960 field: 120 right of the centre, 58 above the bottom.
    std::string script =
        fmt::format(R"({{"frame": {}, "pointer": "tap", "x": 390, "y": 902}})", world.clock().frameCount() + 1);
    Presentation::of(world).playScript(InputScript::parse(script, "icon tap"));
    t.runSeconds(kClickReported);
    EXPECT_EQ(selected(), byX[2]);
    EXPECT_EQ(selections, std::vector<std::string>{byX[2]->name()});
}

TEST_F(BattleManagerTest, WhileTheSelectedHeroIsDeadTapsGiveNoOrderAndCostNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    EntityRef chosen = heroes[1];
    // Selecting by a tap matters here: a hero selected automatically would be replaced at its
    // death, and the taps below would then command a living one.
    tapAndWait(at(chosen));
    ASSERT_EQ(selected(), chosen);
    kill(chosen);
    t.run(1);
    ASSERT_FALSE(chosen->activeInHierarchy());
    EXPECT_EQ(selected(), chosen) << "a hero chosen by a tap is not replaced at its death";

    float before = heroPoints();
    // One tap for each kind of order, a walk and an attack, since both would need a living hero
    // and a payment.
    tapAndWait(kFreeGround);
    tapAndWait(at(enemy("Enemy102")));
    EXPECT_GE(heroPoints(), before) << "nothing was paid";
    EXPECT_FALSE(named("NoPointsMarker").activeSelf()) << "no marker either";
    EXPECT_FALSE(named("WalkArrow").activeSelf());
    EXPECT_FALSE(named("AttackArrow").activeSelf());
    EXPECT_FALSE(controller(chosen).GetHeroTargetObj());
}

TEST_F(BattleManagerTest, TheAutomaticSelectionFollowsDeathsToTheFirstLivingHeroAndWaitsWhenAllAreDown) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Captures from here on, so that messages from loading the scene do not count.
    LogCapture log;
    ASSERT_EQ(selected(), heroes[0]);
    selections.clear();
    // No frame is run between a kill and its check: the next selection is made while the death is
    // being reported.
    kill(heroes[0]);
    EXPECT_EQ(selected(), heroes[1]) << "the first living hero in order";
    kill(heroes[1]);
    EXPECT_EQ(selected(), heroes[2]);
    EXPECT_EQ(selections, (std::vector<std::string>{heroes[1]->name(), heroes[2]->name()}));
    EXPECT_EQ(log.count(LogLevel::Error, "No sound was found"), 0u) << "the selection sound was played";
    EXPECT_NE(markerIn("SelectArrow", heroes[2]), nullptr) << "and the select marker followed";

    kill(heroes[2]);
    // One second is shorter than the respawn, so all three heroes are still down at the check.
    t.runSeconds(1);
    EXPECT_EQ(selections.size(), 2u) << "nobody to select while every hero is down";

    // One hero back, as the respawn brings it: full health, then active.
    health(heroes[1]).ResetHealth();
    heroes[1]->setActive(true);
    double back = world.clock().gameClock();
    while (selected() != heroes[1] && world.clock().gameClock() - back < 1) t.run(1);
    EXPECT_EQ(selected(), heroes[1]);
    // The manager looks for a living hero every 0.1 s and the loop sees the result a frame later
    // at most: 0.1 + 0.0167 s, plus a trifle for rounding.
    EXPECT_LE(world.clock().gameClock() - back, 0.1 + kFrame + 1e-6) << "selected within 0.1 s of its return";
    EXPECT_EQ(selections.back(), heroes[1]->name());
}

TEST_F(BattleManagerTest, TheSelectedHeroIsDrawnOutlinedAndADeadOneComesBackPlainOnceAnotherWasSelected) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Reads the sprites anew at each call, in the order of `heroes`, so a whole line-up can be
    // compared at once.
    auto looks = [&] {
        std::vector<SpriteLook> all;
        for (EntityRef hero : heroes) all.push_back(hero->getComponentInChildren<SpriteRenderer>()->look);
        return all;
    };
    const SpriteLook O = SpriteLook::Outlined, P = SpriteLook::Plain;
    EXPECT_EQ(looks(), (std::vector<SpriteLook>{O, P, P})) << "the first selection, made before the heroes started";
    kill(heroes[0]);
    t.run(1);
    ASSERT_EQ(selected(), heroes[1]);
    EXPECT_EQ(looks()[1], O) << "the hero selected in its place";
    t.runSeconds(3.5);  // the respawn brings the dead hero back
    ASSERT_TRUE(heroes[0]->activeInHierarchy());
    // The return of the first hero does not take the selection back: the second one keeps both it
    // and the outline.
    EXPECT_EQ(looks(), (std::vector<SpriteLook>{P, O, P})) << "the dead hero lost its outline with the selection";
    tapAndWait(at(heroes[2]));
    EXPECT_EQ(looks(), (std::vector<SpriteLook>{P, P, O}));
}

// Used to read a hero that was never there.
TEST_F(BattleManagerTest, ATapOnTheFieldWithoutAnyHeroLogsTheSceneAndTheBattleRunsOn) {
    // No hero has these numbers, so the battle starts with an empty field. The empty first
    // argument means that nothing is run before the start hooks.
    ASSERT_NO_FATAL_FAILURE(start({}, {7, 8, 9}));
    ASSERT_TRUE(heroes.empty());
    LogCapture log;
    tapAndWait(kFreeGround);
    EXPECT_EQ(log.count(LogLevel::Error, "BattleManager: no hero is selected in the scene 'Level1'; the order is dropped"),
              1u)
        << log.joined();
    t.runSeconds(2);
    EXPECT_EQ(world.scenes().activeName(), "Level1");
}

TEST_F(BattleManagerTest, WithoutASoundManagerTheSelectionLogsOnceAndGoesOn) {
    // Removed before the start hooks run, so the manager never finds a sound manager. The opening
    // selection has already passed when the capture begins, and the single message counted below
    // comes from the tap.
    ASSERT_NO_FATAL_FAILURE(start([this] { world.destroy(*world.findByName("SoundManager")); }));
    LogCapture log;
    tapAndWait(at(heroes[2]));
    EXPECT_EQ(selected(), heroes[2]);
    EXPECT_EQ(log.count(LogLevel::Error, "No sound was found"), 1u) << log.joined();
}

// The units, the pointer, the pickups and the hero icons call the manager
// through their events; a manager gone before them is skipped, not called.
TEST_F(BattleManagerTest, AManagerDestroyedDuringTheBattleIsCalledByNoneOfItsEvents) {
    ASSERT_NO_FATAL_FAILURE(start());
    // `manager` points at nothing usable after this, so the rest of the test goes through the
    // heroes, the named entities and the events alone.
    world.destroy(manager->entity());
    t.run(1);
    selections.clear();
    kill(heroes[0]);
    EXPECT_EQ(controller(heroes[0]).deaths(), 1) << "the unit's own death listener still runs";
    // Longer than the 3.5 s in which a hero is brought back while the manager is there.
    t.runSeconds(4);
    EXPECT_FALSE(heroes[0]->activeInHierarchy()) << "no manager, no respawn";
    tapAndWait(at(heroes[1]));
    std::string iconTap =
        fmt::format(R"({{"frame": {}, "pointer": "tap", "x": 390, "y": 902}})", world.clock().frameCount() + 1);
    Presentation::of(world).playScript(InputScript::parse(iconTap, "icon tap"));
    t.runSeconds(kClickReported);
    world.findWithTag("SugarManager")->getComponent<SugarManager>()->score(20);
    EXPECT_TRUE(selections.empty()) << "nothing selected a hero";
    EXPECT_FALSE(named("EndPanel").activeSelf());
}

TEST_F(BattleManagerTest, TheScoreOpensTheEndPanelExactlyAtItsEnds) {
    struct Case {
        float before;
        int pickup;
        bool ends;
        int carried;
    };
    // The end is reached at 100 or beyond on either side, and the number sent with the event is a
    // whole one: 80.5 + 20 gives a score of 100.5 but carries 100, while 79.9 + 20 stops at 99.9
    // and ends nothing.
    const Case cases[] = {
        {80, 20, true, 100},    {-80, -20, true, -100},  {79.9f, 20, false, 0},
        {80.5f, 20, true, 100}, {-80.5f, -20, true, -100}, {-79.9f, -20, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} then {}", c.before, c.pickup));
        // Each case loads the scene again, because a battle that has ended cannot serve for the
        // next one.
        ASSERT_NO_FATAL_FAILURE(start());
        auto* sugar = world.findWithTag("SugarManager")->getComponent<SugarManager>();
        std::vector<int> ends;
        // Declared after `ends`, so the subscription is gone before the vector it fills.
        engine::Connection heard = manager->onGameScoreEnd.subscribe([&ends](int score) { ends.push_back(score); });
        // Setting the field raises no event. The manager hears of the score only through the
        // pickup on the next line.
        sugar->windMill = c.before;
        sugar->score(c.pickup);
        EXPECT_FLOAT_EQ(manager->currentGameScore(), c.before + static_cast<float>(c.pickup));
        EXPECT_EQ(named("EndPanel").activeSelf(), c.ends);
        EXPECT_EQ(ends, c.ends ? std::vector<int>{c.carried} : std::vector<int>{});
    }
}

TEST_F(BattleManagerTest, TheBattlesWaysOutSetTheTimeScaleBackToOneAndTheNextLevelIsAnOpenOne) {
    struct Case {
        const char* from;
        void (BattleManager::*way)();
        int playerLevel;  // Level8 opens at 11, for a player who has won Level7
        const char* to;
        int levelAfter;  // the saved level to play; 5 is the one the store starts with here
    };
    // The saved level is 5 while the scenes are others, so 2 after Level1 shows that the next
    // level is counted from the scene being played. Where no next level can be opened, the way
    // leads to the menu and 5 stays.
    const Case cases[] = {
        {"Level1", &BattleManager::goToMenu, 3, "HomeMenu", 5},
        {"Level1", &BattleManager::goToToturialMenu, 3, "TutorialHomeMenu", 5},
        {"Level1", &BattleManager::restartLevel, 3, "ChooseHeroes", 5},
        {"Level1", &BattleManager::goToNextLevel, 3, "ChooseHeroes", 2},
        {"Level7", &BattleManager::goToNextLevel, 11, "ChooseHeroes", 8},
        {"Level7", &BattleManager::goToNextLevel, 10, "HomeMenu", 5},  // Level8 still locked
        {"Level10", &BattleManager::goToNextLevel, 20, "HomeMenu", 5},  // no level after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} to {} at player level {}", c.from, c.to, c.playerLevel));
        // Written anew for each case and before the load, since the case before may have changed
        // the saved level.
        t.prefs.setInt("lastLevelCosen", 5);
        t.prefs.setInt("xpLevel", c.playerLevel);
        for (int level = 1; level <= 10; ++level) t.prefs.setInt(fmt::format("playedlevel{}", level), 1);
        world.scenes().loadNow(c.from);
        if (!BattleManager::Instance(world)) {
            // A stand-in level: the two pieces the ways out use.
            Entity& status = world.createEntity("GameStatus");
            status.setTag("GameStatus");
            status.addComponent<GameStatus>();
            world.createEntity("BattleManager").addComponent<BattleManager>();
        }
        t.run(1);
        // Time is stopped first; otherwise a way out that forgot to restore the scale would pass
        // unnoticed.
        world.clock().setTimeScale(0);
        (BattleManager::Instance(world)->*c.way)();
        // The scene change asked for above is carried out in this frame, which runs even with time
        // stopped.
        t.run(1);
        EXPECT_EQ(world.scenes().activeName(), c.to);
        EXPECT_EQ(world.clock().timeScale(), 1.0f);
        EXPECT_EQ(t.prefs.getInt("lastLevelCosen"), c.levelAfter);
    }
}

// The end panel's buttons of the level scene reach the scene's battle manager.
TEST_F(BattleManagerTest, TheEndPanelsButtonsPlayAgainOrGoOnToTheNextLevel) {
    const struct {
        const char* button;
        int levelAfter;
    } cases[] = {{"AgainButton", 1}, {"NextButton", 2}};
    for (const auto& c : cases) {
        t.prefs.setInt("lastLevelCosen", 1);
        t.prefs.setInt("playedlevel1", 1);  // Level2 is open
        world.scenes().loadNow("Level1");
        t.run(1);
        // Clicked directly and not by a tap, because the end panel is still closed; named() finds
        // the button all the same. Playing again keeps level 1, going on saves level 2, and both
        // lead to the choice of heroes.
        named(c.button).getComponent<engine::Button>()->click();
        t.run(1);
        EXPECT_EQ(world.scenes().activeName(), "ChooseHeroes") << c.button;
        EXPECT_EQ(t.prefs.getInt("lastLevelCosen"), c.levelAfter) << c.button;
    }
}
