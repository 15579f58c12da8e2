// Sugar pickups and the shared score: touches by units through real Box2D
// trigger reports, the spawn checks on the game clock, the place search
// against real colliders, and the flight of a collected pickup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objectives/hill.h"
#include "objectives/points_added_text.h"
#include "objectives/sugar_manager.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using game::Hill;
using game::SugarManager;

namespace {

// Exercises collecting and spawning on a small field, with a new PickupField for each test.
// Collection tests place a pickup, step once so that it is in the physics world, then move a unit
// onto it and step again. Results are read from raised, from the manager's windMill and currSugar,
// and from the entities left. Spawning tests set the manager's limits and let the game clock run
// past its checks. A pickup placed by hand is not added to currSugar, so tests that follow the
// count set it first.
const std::string kField = ST_TEST_DATA "/objectives/PickupField.json";
// Ordered by kind: index 0, 1 and 2 are worth 5, 10 and 20.
const char* const kSugar[] = {"templates/pickups/Sugar5.json", "templates/pickups/Sugar10.json",
                              "templates/pickups/Sugar20.json"};
const Vec2 kAway{1.8f, -3.2f};  // where units wait, clear of every pickup of a test

// A loaded pickup field with helpers to place pickups, units and scenery.
struct PickupField {
    PickupField() {
        t.world->scenes().loadNow(kField);
        manager = t.world->findComponent<SugarManager>();
        // What arrives is the new total, not the change: 5 on the score and an enemy taking 20
        // records -15.
        heard = manager->OnScoreChange.subscribe([this](float score) { raised.push_back(score); });
    }

    Entity& pickup(int kind, Vec2 at) {
        // The depth of -0.5 is the one the manager's own spawns get.
        return engine::instantiate(*t.world, *t.assets.loadTemplate(kSugar[kind]), {at.x, at.y, -0.5f}, 0);
    }
    // A unit's body as the path agent drives it: the transform is the truth.
    Entity& unit(const std::string& tag, Vec2 at = kAway) {
        Entity& e = t.world->createEntity(tag + " " + std::to_string(++units));
        e.setTag(tag);
        // Any tag but EnemyUnit lands on the HeroUnit layer, so an "Untagged" unit still touches
        // pickups as a hero's body would.
        e.setLayer(t.assets.layers().index(tag == "EnemyUnit" ? "EnemyUnit" : "HeroUnit"));
        e.setPosition(at);
        e.addComponent<engine::Rigidbody2D>().setFollowsTransform(true);
        e.addComponent<engine::CircleCollider2D>().setRadius(0.2f);
        return e;
    }
    // Scenery on a layer, covering a rectangle.
    Entity& area(const std::string& layer, Vec2 center, Vec2 size, bool trigger) {
        Entity& e = t.world->createEntity(layer);
        e.setLayer(t.assets.layers().index(layer));
        e.setPosition(center);
        auto& box = e.addComponent<engine::BoxCollider2D>();
        box.setSize(size);
        box.setTrigger(trigger);
        return e;
    }
    // Enough frames for at least one physics step and the end-of-frame destruction.
    void step() { t.run(2); }
    // Counts by tag, so a collected pickup still in flight is included; currSugar has already
    // dropped by then.
    size_t pickupsOnField() const { return t.world->findAllWithTag("Hill").size(); }

    testing_support::TestWorld t;
    SugarManager* manager = nullptr;
    std::vector<float> raised;
    int units = 0;
    // Declared last so that it is destroyed first, before the vector its callback writes to and
    // the world it listens in.
    engine::Connection heard;
};

// The field is a base of its own, apart from the test class, so that a test can also build further
// fields as plain locals.
struct Pickups : PickupField, ::testing::Test {};

}  // namespace

TEST_F(Pickups, AHeroCollectsAPickupWithItsValueAPointsTextAndAFlightToTheTarget) {
    manager->currSugar = 1;
    Entity& sugar = pickup(2, {0.5f, 1});
    // The reference tells whether the entity still exists; sugar itself must not be used once this
    // gives null.
    engine::EntityRef sugarRef = sugar.ref();
    step();
    // Capturing starts after the pickup has settled, so only lines from the collection are
    // counted.
    engine::LogCapture log;
    unit("HeroUnit").setPosition({0.5f, 1, 0});
    step();

    EXPECT_EQ(raised, std::vector<float>{20});
    // The scene's manager has no clip for it: its answer shows the request reached it.
    EXPECT_EQ(log.count(engine::LogLevel::Message, "No audio clip selected"), 1u) << log.joined();
    EXPECT_EQ(manager->windMill, 20);
    EXPECT_EQ(manager->currSugar, 0) << "counted as gone at the touch, not at the end of the flight";
    auto texts = t.world->findComponents<game::PointsAddedText>();
    ASSERT_EQ(texts.size(), 1u);
    Vec3 textAt = texts[0]->entity().position();
    EXPECT_EQ(Vec2(textAt.x, textAt.y), Vec2(0.5f, 1));
    EXPECT_EQ(textAt.z, 0);
    ASSERT_TRUE(sugarRef.get()) << "a collected pickup flies before it goes";
    // With its circle off, the flying pickup cannot be touched and scored a second time.
    EXPECT_FALSE(sugar.getComponent<engine::CircleCollider2D>()->enabled());

    t.runSeconds(0.25);
    Vec3 halfway = sugar.position();
    // The flight started at y = 1, so these bounds show it well under way but not yet at its end.
    EXPECT_GT(halfway.y, 1.5f);
    EXPECT_LT(halfway.y, 4.5f);
    t.runSeconds(0.3);
    EXPECT_FALSE(sugarRef.get()) << "destroyed at the end of the flight";
    // Still a single entry: the score moves at the touch, and the arrival adds nothing.
    EXPECT_EQ(raised, std::vector<float>{20});

    t.runSeconds(0.5);
    EXPECT_TRUE(t.world->findComponents<game::PointsAddedText>().empty()) << "the text goes after its Duration";
}

TEST_F(Pickups, AnEnemyTakesThePickupsValueOffTheScoreAndThePickupVanishesAtOnce) {
    manager->windMill = 5;
    pickup(2, {-1, 0});
    step();
    engine::LogCapture log;
    unit("EnemyUnit").setPosition({-1, 0, 0});
    step();
    // 5 - 20 = -15: the score is not held at zero.
    EXPECT_EQ(raised, std::vector<float>{-15});
    EXPECT_TRUE(log.lines().empty()) << "the lost sugar's sound has its clip: " << log.joined();
    EXPECT_EQ(pickupsOnField(), 0u);
    EXPECT_TRUE(t.world->findComponents<game::PointsAddedText>().empty());
}

TEST_F(Pickups, EachKindIsWorthItsTemplatesValue) {
    const float values[] = {5, 10, 20};
    for (int kind = 0; kind < 3; ++kind) {
        raised.clear();
        // Since raised holds totals, the second kind would report 5 + 10 = 15 without this reset.
        manager->windMill = 0;
        // The places are x = -1, 0 and 1, so units left behind by earlier passes stay clear of the
        // next pickup.
        Vec2 at{-1.0f + kind, 2};
        pickup(kind, at);
        step();
        unit("HeroUnit").setPosition(at);
        step();
        EXPECT_EQ(raised, std::vector<float>{values[kind]}) << kSugar[kind];
    }
}

TEST_F(Pickups, WithoutASoundManagerACollectionLogsOneLineAndThePickupStillFlies) {
    t.world->destroy(*t.world->findByName("SoundManager"));
    pickup(1, {0, 0});
    step();
    engine::LogCapture log;
    unit("HeroUnit").setPosition({0, 0, 0});
    step();
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No SoundManager to play the sugar collection"), 1u) << log.joined();
    EXPECT_EQ(raised, std::vector<float>{10});
    t.runSeconds(0.6);
    EXPECT_EQ(pickupsOnField(), 0u);
}

TEST_F(Pickups, APickupWorthNothingIsCountedGoneButMovesNoScore) {
    manager->currSugar = 1;
    // All the scores are zeroed on this one instance; the count must still fall from 1 to 0 while
    // no score event is raised.
    pickup(0, {0, 0}).getComponent<Hill>()->sugarScores = {0, 0, 0};
    step();
    unit("HeroUnit").setPosition({0, 0, 0});
    step();
    EXPECT_EQ(manager->currSugar, 0);
    EXPECT_TRUE(raised.empty());
}

TEST_F(Pickups, APickupOfAKindWithoutAScoreLogsAndCountsNothing) {
    pickup(0, {0, 0}).getComponent<Hill>()->sugarId = 7;
    step();
    engine::LogCapture log;
    unit("EnemyUnit").setPosition({0, 0, 0});
    step();
    EXPECT_TRUE(raised.empty());
    // The touch still takes one off the count, and as this pickup was never added, 0 becomes -1.
    EXPECT_EQ(manager->currSugar, -1);
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
}

TEST_F(Pickups, TwoPickupsTouchedInOneStepRaiseTheScoreTwice) {
    pickup(1, {-1, 1});
    pickup(2, {1, 1});
    step();
    Entity& first = unit("HeroUnit");
    Entity& second = unit("HeroUnit");
    first.setPosition({-1, 1, 0});
    second.setPosition({1, 1, 0});
    step();
    ASSERT_EQ(raised.size(), 2u);
    // Only the final total is checked: 10 or 20 may come first, depending on which touch is
    // reported first, but both orders end at 30.
    EXPECT_EQ(raised.back(), 30);
}

TEST_F(Pickups, OnePickupTouchedByTwoUnitsInOneStepCountsOnce) {
    struct Case {
        const char* first;
        const char* second;
    } cases[] = {{"HeroUnit", "HeroUnit"}, {"HeroUnit", "EnemyUnit"}, {"EnemyUnit", "EnemyUnit"}};
    for (const Case& c : cases) {
        raised.clear();
        manager->windMill = 0;
        manager->currSugar = 1;
        pickup(2, {0, -1});
        step();
        Entity& a = unit(c.first);
        Entity& b = unit(c.second);
        // Both units stand 0.05 from the pickup's centre, on either side, so both touches fall in
        // the same step.
        a.setPosition({-0.05f, -1, 0});
        b.setPosition({0.05f, -1, 0});
        step();
        // For a hero and an enemy the sign depends on whose touch is handled first, so the test
        // asks only for one event, not for its value.
        EXPECT_EQ(raised.size(), 1u) << c.first << " and " << c.second;
        EXPECT_EQ(manager->currSugar, 0) << c.first << " and " << c.second;
        a.world().destroy(a);
        b.world().destroy(b);
        // Leaves time for a hero's pickup to finish its flight, so the next case starts with an
        // empty field.
        t.runSeconds(1);
    }
}

TEST_F(Pickups, AnyOtherFirstTouchTurnsThePickupSolidAndItStaysUncollected) {
    manager->currSugar = 1;
    pickup(1, {0, 0});
    step();
    // The unit has a body and a hero's layer but neither side's tag, which is what makes the
    // pickup solid.
    unit("Untagged").setPosition({0, 0, 0});
    step();
    Entity* sugar = t.world->findWithTag("Hill");
    ASSERT_TRUE(sugar);
    EXPECT_FALSE(sugar->getComponent<engine::CircleCollider2D>()->isTrigger());

    // A solid collider sends no trigger report, so even a hero standing on it collects nothing.
    unit("HeroUnit").setPosition({0, 0, 0});
    step();
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(manager->currSugar, 1);
    EXPECT_EQ(pickupsOnField(), 1u);
}

TEST_F(Pickups, WithoutASugarManagerATouchedPickupLogsAndGoes) {
    // The manager pointer is dead after the next step and must not be used in the rest of this
    // test.
    t.world->destroy(manager->entity());
    step();
    pickup(0, {0, 0});
    step();
    engine::LogCapture log;
    unit("HeroUnit").setPosition({0, 0, 0});
    step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Hill on Sugar5: no SugarManager to score with")) << log.joined();
    EXPECT_EQ(pickupsOnField(), 0u);
}

// ---------------------------------------------------------------- spawning

TEST_F(Pickups, TheFieldFillsToTheMinimumOnePickupPerCheckAboutEvery0_7Seconds) {
    manager->minSugars = 2;
    manager->maxSugars = 4;
    // The runs bracket each check: none at 0.68 s, one at 0.72 s, still one at 1.38 s and two at
    // 1.44 s.
    t.runSeconds(0.68);
    EXPECT_EQ(pickupsOnField(), 0u);
    t.runSeconds(0.04);
    EXPECT_EQ(pickupsOnField(), 1u);
    t.runSeconds(0.66);
    EXPECT_EQ(pickupsOnField(), 1u);
    t.runSeconds(0.06);
    EXPECT_EQ(pickupsOnField(), 2u);
    EXPECT_EQ(manager->currSugar, 2);
    for (Entity* sugar : t.world->findAllWithTag("Hill")) {
        Vec3 p = sugar->position();
        EXPECT_LE(std::abs(p.x), 1.92f);
        EXPECT_LE(std::abs(p.y), 3.35f);
        EXPECT_EQ(p.z, -0.5f);
    }
    // With the count at the minimum but below the maximum, only the timer could add another pickup
    // during these further checks.
    t.runSeconds(2.1);
    EXPECT_EQ(pickupsOnField(), 2u) << "the timer is far from timeToSpawn";
}

TEST_F(Pickups, ACollectedPickupStillFlyingLetsAReplacementAppearAtTheNextCheck) {
    manager->minSugars = 1;
    // Both ends are set to 5, so the flight surely outlasts the next check.
    manager->maxAnimDuration = manager->minAnimDuration = 5;
    t.runSeconds(0.75);
    Entity* first = t.world->findWithTag("Hill");
    ASSERT_TRUE(first);
    engine::EntityRef firstRef = first->ref();
    Vec3 at = first->position();
    unit("HeroUnit").setPosition(at);
    t.runSeconds(0.75);
    EXPECT_TRUE(firstRef.get()) << "still flying";
    // One in flight and one new; the count of 1 covers only the new one.
    EXPECT_EQ(pickupsOnField(), 2u);
    EXPECT_EQ(manager->currSugar, 1);
}

TEST_F(Pickups, AFullFieldCreatesNothingAndTheTimerGrowsByOneFrameAtEachCheck) {
    // The count alone makes the field full; no pickup is actually there.
    manager->currSugar = 4;
    manager->maxSugars = 4;
    // At zero the timer would permit a spawn at every check, so only the maximum holds it back.
    manager->timeToSpawn = 0;
    t.runSeconds(7.6);  // ten checks, each a little over 0.7 s after the last
    EXPECT_EQ(pickupsOnField(), 0u);
    EXPECT_NEAR(manager->timer, 10.0f / 60, 1e-4);
}

TEST_F(Pickups, BeyondTheMinimumAPickupComesOnceTheTimerReachesTimeToSpawnAndResetsIt) {
    manager->maxSugars = 1;
    // Two checks give 2/60, still short of 2.5/60, and the third gives 3/60. The half frame keeps
    // rounding from deciding the result.
    manager->timeToSpawn = 2.5f / 60;  // three checks of one 1/60 s frame each
    t.runSeconds(1.45);
    EXPECT_EQ(pickupsOnField(), 0u);
    t.runSeconds(0.75);
    EXPECT_EQ(pickupsOnField(), 1u);
    EXPECT_EQ(manager->timer, 0);
    EXPECT_EQ(manager->currSugar, 1);
}

TEST_F(Pickups, APickupIsPlacedOutsideObstaclesAndEnemiesOnlyAreas) {
    // The left half is blocked by a wall, the right half by an area only enemies may enter, but a
    // strip in the middle is free.
    area("Obstacle", {-1.3f, 0}, {1.4f, 7}, false);
    // The wall covers x from -2 to -0.6 and this area from 0.6 to 2. Places must stay within 0.5,
    // so the search keeps 0.1 clear of both edges.
    area("EnemiesOnlyArea", {1.3f, 0}, {1.4f, 7}, true);
    manager->minSugars = 4;
    manager->maxSugars = 4;
    t.runSeconds(3);
    ASSERT_EQ(pickupsOnField(), 4u);
    for (Entity* sugar : t.world->findAllWithTag("Hill"))
        EXPECT_LT(std::abs(sugar->position().x), 0.5f + 1e-4f) << "x " << sugar->position().x;
}

TEST_F(Pickups, OnABlockedFieldTheMinimumTakesTheFiftiethDrawAndAPickupBeyondItTheFirst) {
    struct Case {
        const char* layer;
        bool trigger;
        bool beyondMinimum;  // the timer's path, which makes no overlap test
        int draws;
    } cases[] = {{"Obstacle", false, false, 50}, {"EnemiesOnlyArea", true, false, 50}, {"Obstacle", false, true, 1}};
    for (const Case& c : cases) {
        PickupField fresh;  // a new world per case: the same seed gives the same draws
        // Covers x to ±2 and y to ±3.5, more than the range places are drawn from, so no draw can
        // find a free spot.
        fresh.area(c.layer, {0, 0}, {4, 7}, c.trigger);
        (c.beyondMinimum ? fresh.manager->maxSugars : fresh.manager->minSugars) = 1;
        fresh.manager->timeToSpawn = 0;
        // Reseeded after loading, so that numbers drawn while the scene loaded do not shift the
        // sequence.
        fresh.t.world->random().reseed(77);
        // The same draws as the check: the kind, then the places.
        engine::Random replay(77);
        // Thrown away, but it must be drawn first, or every place after it would be off by one
        // number.
        replay.range(0, 10);
        Vec2 last;
        // Braces evaluate from left to right, so x is drawn before y; a function call's arguments
        // would not promise that order.
        for (int draw = 0; draw < c.draws; ++draw) last = {replay.range(-1.92f, 1.92f), replay.range(-3.35f, 3.35f)};
        fresh.t.runSeconds(0.75);
        Entity* sugar = fresh.t.world->findWithTag("Hill");
        ASSERT_TRUE(sugar) << c.layer;
        EXPECT_EQ(sugar->position(), Vec3(last.x, last.y, -0.5f)) << c.layer << ", beyond minimum " << c.beyondMinimum;
    }
}
