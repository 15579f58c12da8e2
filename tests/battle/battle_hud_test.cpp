// What the battle HUD of the real scenes tells a player about what decides a
// battle: the score bar as a tug-of-war (the marker where the two sides meet,
// the flash of the side that gained), the command-point meter following the
// pool and answering a refused order together with the field's "No points"
// sign, and the portraits in the heroes' order on the field.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai1.h"
#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "battle/hero_icon.h"
#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "objectives/sugar_manager.h"
#include "support/battle_world.h"
#include "units/hero_unit.h"

using namespace engine;
using game::BattleManager;
using game::ControlPointsManager;
using game::HeroUnit;
using game::SugarManager;

namespace {

constexpr double kClickReported = 0.4;  // a single tap is reported 0.3 s of real time after the press
// The halves of the bar span 268 reference pixels about the screen's middle.
constexpr float kBarLeft = 270 - 134, kBarWidth = 268;
// Where the meter stands: the bottom-left corner, left of the portraits.
constexpr Vec2 kMeterAt{50, 905};
const Vec2 kFreeGround{0, -1.8f};

struct Level1Hud : testing_support::BattleWorld {
    BattleManager* manager = nullptr;
    ControlPointsManager* points = nullptr;
    SugarManager* sugar = nullptr;

    // The start countdown is left out, the enemies and the pickups stay
    // still, so that only the test moves the score and the points.
    void start(uint64_t seed = 3) {
        world->random().reseed(seed);
        world->scenes().loadNow("Level1");
        world->findByName("StartCountdown")->setActive(false);
        for (Entity* e : world->findAllWithTag("EnemyUnit"))
            if (auto* ai = e->getComponent<game::AI1>()) ai->setEnabled(false);
        sugar = SugarManager::inScene(*world);
        sugar->minSugars = sugar->maxSugars = 0;
        run(1);
        manager = BattleManager::Instance(*world);
        points = world->findByName("ControlPointsManager")->getComponent<ControlPointsManager>();
    }

    // An entity by its path from a root of the scene, active or not.
    Entity& named(const std::string& path) const {
        size_t slash = path.find('/');
        for (Entity* root : world->allEntities()) {
            if (root->parent() || root->name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *root;
            if (Entity* e = root->childByName(path.substr(slash + 1))) return *e;
        }
        throw std::runtime_error("no entity " + path);
    }
    template <typename T>
    T& element(const std::string& path) const {
        return *named(path).getComponent<T>();
    }
    // Where a UI element's middle is on the 540 x 960 screen.
    Vec2 onScreen(const UIElement& e) const {
        ScreenRect r = e.placement(Screen::of(*world).viewport(), nullptr)->rect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    float alpha(const std::string& path) const { return element<UIImage>(path).color.a; }
    std::string meterNumber() const { return element<UIText>("UIManager/PointsMeter/Number").text; }
    float meterFill() const { return element<UIImage>("UIManager/PointsMeter/Fill").fillAmount; }
    float heroPoints() const { return points->GetTeamBalance(0); }

    // As a pickup moves it, without counting a pickup gone.
    void moveScoreTo(float score) {
        sugar->windMill = score;
        sugar->OnScoreChange.raise(score);
        run(1);
    }
    void tapAndWait(Vec2 where) {
        std::string line = fmt::format(R"({{"frame": {}, "pointer": "tap", "world": [{}, {}]}})",
                                       world->clock().frameCount() + 1, where.x, where.y);
        Presentation::of(*world).playScript(InputScript::parse(line, "tap"));
        runSeconds(kClickReported);
    }
};

}  // namespace

TEST(BattleHud, TheMarkerStandsWhereTheTwoSidesMeetAndFollowsTheScoreToBothEnds) {
    Level1Hud hud;
    hud.start();
    const UIElement& marker = hud.element<UIImage>("ScoreBar/Frame/Marker");
    const UIElement& middle = hud.element<UIImage>("ScoreBar/Frame/Middle");
    EXPECT_NEAR(hud.onScreen(marker).x, 270, 0.5f) << "an even battle starts at the middle";
    EXPECT_NEAR(hud.onScreen(middle).x, 270, 0.5f);

    const struct {
        float score;
        float x;  // the marker's middle, screen pixels
    } cases[] = {{-40, kBarLeft + 0.3f * kBarWidth}, {0, 270},   {60, kBarLeft + 0.8f * kBarWidth},
                 {-100, kBarLeft},                   {-130, kBarLeft}, {100, kBarLeft + kBarWidth},
                 {145, kBarLeft + kBarWidth}};
    for (const auto& c : cases) {
        hud.moveScoreTo(c.score);
        ASSERT_EQ(hud.sugar->windMill, c.score);
        EXPECT_NEAR(hud.onScreen(marker).x, c.x, 0.5f) << "score " << c.score;
        EXPECT_NEAR(hud.onScreen(middle).x, 270, 0.5f) << "the middle mark stays, score " << c.score;
        EXPECT_EQ(hud.element<UIText>("ScoreBar/Frame/Bar/Text").text, "") << "no quantity is written on the bar";
    }
}

TEST(BattleHud, EachScoreChangeFlashesTheBarInTheColourOfTheSideThatGainedAndPulsesItsBadge) {
    Level1Hud hud;
    hud.start();
    const std::string player = "ScoreBar/Frame/PlayerFlash", enemy = "ScoreBar/Frame/EnemyFlash";
    auto badgeScale = [&](const char* badge) { return hud.named(fmt::format("ScoreBar/Frame/{}", badge)).localScale().x; };
    EXPECT_EQ(hud.alpha(player), 0) << "no flash before sugar changes hands";
    EXPECT_EQ(hud.alpha(enemy), 0);

    const struct {
        float score;
        bool playerGained;
    } cases[] = {{10, true}, {-10, false}, {-5, true}, {-25, false}, {15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("score {}", c.score));
        const std::string& lit = c.playerGained ? player : enemy;
        const std::string& dark = c.playerGained ? enemy : player;
        hud.moveScoreTo(c.score);
        EXPECT_GT(hud.alpha(lit), 0.8f);
        EXPECT_EQ(hud.alpha(dark), 0);
        const Color tint = hud.element<UIImage>(lit).color;
        EXPECT_EQ(c.playerGained, tint.b > tint.r) << "the player's side is blue, the enemy's red";
        EXPECT_GT(badgeScale(c.playerGained ? "PlayerBadge" : "EnemyBadge"), 1.15f);
        EXPECT_EQ(badgeScale(c.playerGained ? "EnemyBadge" : "PlayerBadge"), 1);

        hud.runSeconds(0.3);
        EXPECT_LT(hud.alpha(lit), 0.6f) << "it fades";
        hud.runSeconds(0.4);
        EXPECT_EQ(hud.alpha(lit), 0) << "and is gone after 0.6 s";
        EXPECT_EQ(badgeScale("PlayerBadge"), 1);
        EXPECT_EQ(badgeScale("EnemyBadge"), 1);
    }
}

TEST(BattleHud, TheMeterShowsThePlayersPoolDroppingAtAPaidOrderAndRefillingPointByPoint) {
    Level1Hud hud;
    hud.start();
    EXPECT_EQ(hud.meterNumber(), "10");
    EXPECT_FLOAT_EQ(hud.meterFill(), 1);

    HeroUnit& hero = *hud.manager->currentUnit();
    const int cost = static_cast<int>(hero.GetHeroCommandCost());
    ASSERT_GE(cost, 1);
    hud.tapAndWait(kFreeGround);  // paid 0.3 s after the tap, refilled for about 0.1 s since
    hud.run(1);
    ASSERT_LT(hud.heroPoints(), 10 - cost + 0.2f) << "the walk was paid";
    EXPECT_EQ(hud.meterNumber(), std::to_string(10 - cost)) << "whole points only";
    EXPECT_NEAR(hud.meterFill(), hud.heroPoints() / 10, 1e-4f) << "the fill shows the refilling part too";
    EXPECT_LT(hud.meterFill(), (10 - cost + 0.2f) / 10);

    const float before = hud.meterFill();
    hud.runSeconds(0.5);
    EXPECT_NEAR(hud.meterFill() - before, 0.05f, 0.005f) << "half a point in half a second";
    EXPECT_EQ(hud.meterNumber(), std::to_string(10 - cost));
    hud.runSeconds(0.5);
    EXPECT_EQ(hud.meterNumber(), std::to_string(10 - cost + 1)) << "a point a second";
    hud.runSeconds(cost);
    EXPECT_EQ(hud.meterNumber(), "10");
    EXPECT_FLOAT_EQ(hud.meterFill(), 1) << "full, and it stays there";
}

TEST(BattleHud, ARefusedOrderShakesTheMeterRedAndTheFieldsSignPointsAtIt) {
    Level1Hud hud;
    hud.start();
    Entity& meter = hud.named("UIManager/PointsMeter");
    Entity& sign = hud.named("NoPointsMarker");
    const Vec3 meterRest = meter.localPosition();
    const Vec2 meterOnScreen = hud.onScreen(*meter.getComponent<UIImage>());
    EXPECT_NEAR(meterOnScreen.x, kMeterAt.x, 1);
    EXPECT_NEAR(meterOnScreen.y, kMeterAt.y, 1);

    // Walks back and forth until the pool cannot pay one more.
    for (int tap = 0; tap < 20 && !sign.activeSelf(); ++tap)
        hud.tapAndWait({kFreeGround.x + (tap % 2 ? 0.6f : -0.6f), kFreeGround.y});
    ASSERT_TRUE(sign.activeSelf()) << "the pool ran dry";
    EXPECT_LT(hud.heroPoints(), hud.manager->currentUnit()->GetHeroCommandCost());

    const Color alarm = hud.element<UIImage>("UIManager/PointsMeter/Alarm").color;
    EXPECT_GT(alarm.a, 0.5f) << "the meter answers at the same moment";
    EXPECT_GT(alarm.r, 2 * alarm.g) << "in red";
    EXPECT_NE(meter.localPosition().x, meterRest.x) << "and shakes";
    EXPECT_EQ(meter.localPosition().y, meterRest.y);

    // The arrow stands between the sign and the meter, pointing at the meter
    // (at the shaking meter: a degree either side of its corner).
    Entity& arrow = *sign.childByName("Arrow");
    const Vec2 meterInWorld = Camera::main()->screenToWorld(meterOnScreen).xy();
    const Vec2 toMeter = meterInWorld - sign.position().xy();
    const Vec2 toArrow = arrow.position().xy() - sign.position().xy();
    const float bearing = std::atan2(toMeter.y, toMeter.x) * 180 / std::numbers::pi_v<float>;
    EXPECT_NEAR(std::remainder(arrow.rotation() - bearing, 360.0f), 0, 1.5f);
    EXPECT_NEAR(std::atan2(toArrow.y, toArrow.x) * 180 / std::numbers::pi_v<float>, bearing, 1.5f);
    EXPECT_NEAR(std::hypot(toArrow.x, toArrow.y), 0.5f, 1e-3f);

    hud.runSeconds(1.1);
    EXPECT_FALSE(sign.activeSelf()) << "the sign goes after its second";
    EXPECT_EQ(hud.alpha("UIManager/PointsMeter/Alarm"), 0) << "and the meter's alarm with it";
    EXPECT_EQ(meter.localPosition().x, meterRest.x) << "the meter is back in its corner";
}

TEST(BattleHud, AnEnemyOrderThatCannotBePaidLeavesTheMeterQuiet) {
    Level1Hud hud;
    hud.start();
    HeroUnit& enemy = *hud.world->findByName("Enemy101")->getComponent<HeroUnit>();
    bool refused = false;
    for (int order = 0; order < 20 && !refused; ++order)
        refused = !hud.points->CommandGoTo(enemy, {0, 2}, true);
    ASSERT_TRUE(refused);
    hud.run(1);
    EXPECT_EQ(hud.alpha("UIManager/PointsMeter/Alarm"), 0);
    EXPECT_EQ(hud.meterNumber(), "10") << "the meter is the player's pool alone";
}

TEST(BattleHud, ThePortraitsFollowTheHeroesLeftToRightOnTheFieldWhateverTheSetUpsTurn) {
    bool someTurnedOrder = false;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        Level1Hud hud;
        hud.start(seed);
        const std::vector<EntityRef>& heroes = hud.manager->getHeroes();
        ASSERT_EQ(heroes.size(), 3u);
        std::vector<EntityRef> shown;
        for (int slot = 0; slot < 3; ++slot)
            shown.push_back(hud.element<game::HeroIcon>(fmt::format("UIManager/HeroIcon {}", slot)).getHero());
        std::vector<EntityRef> byX = heroes;
        std::sort(byX.begin(), byX.end(), [](EntityRef a, EntityRef b) { return a->position().x < b->position().x; });
        EXPECT_EQ(shown, byX);
        someTurnedOrder = someTurnedOrder || byX != heroes;

        // A tap on the left portrait picks the left hero, on the right one the right hero.
        for (int slot : {0, 2}) {
            std::string line = fmt::format(R"({{"frame": {}, "pointer": "tap", "x": {}, "y": 902}})",
                                           hud.world->clock().frameCount() + 1, 150 + 120 * slot);
            Presentation::of(*hud.world).playScript(InputScript::parse(line, "portrait"));
            hud.runSeconds(kClickReported);
            EXPECT_EQ(hud.manager->currentUnit()->entityRef(), byX[static_cast<size_t>(slot)]) << "portrait " << slot;
        }
    }
    EXPECT_TRUE(someTurnedOrder) << "the seeds should include a set-up whose selection order is not the field's";
}

TEST(BattleHud, EveryBattleSceneHasTheMeterInItsCornerShowingAFullPool) {
    for (const char* scene : {"Tutorial1.1", "Tutorial2", "Tutorial3.1", "Level1", "Level5", "Level10"}) {
        SCOPED_TRACE(scene);
        testing_support::BattleWorld w;
        w.world->scenes().loadNow(scene);
        w.run(2);
        Entity* meter = nullptr;
        for (Entity* e : w.world->allEntities())
            if (e->name() == "PointsMeter") meter = e;
        ASSERT_NE(meter, nullptr);
        EXPECT_TRUE(meter->activeInHierarchy());
        ScreenRect r = meter->getComponent<UIImage>()->placement(Screen::of(*w.world).viewport(), nullptr)->rect;
        EXPECT_NEAR(r.x + r.w / 2, kMeterAt.x, 1);
        EXPECT_NEAR(r.y + r.h / 2, kMeterAt.y, 1);
        EXPECT_EQ(meter->childByName("Number")->getComponent<UIText>()->text, "10");
    }
}

// Some levels start with the score on the enemy's side: the bar shows it from
// the first frame, and it is the battle's score until the first pickup.
TEST(BattleHud, ALevelThatStartsWithTheScoreOnOneSideShowsItAtOnce) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(fmt::format("Level{}", level));
        Level1Hud hud;
        hud.world->scenes().loadNow(fmt::format("Level{}", level));
        hud.run(1);
        const float start = SugarManager::inScene(*hud.world)->windMill;
        const UIElement& marker = hud.element<UIImage>("ScoreBar/Frame/Marker");
        EXPECT_NEAR(hud.onScreen(marker).x, kBarLeft + (start + 100) / 200 * kBarWidth, 0.5f) << "score " << start;
        EXPECT_EQ(BattleManager::Instance(*hud.world)->currentGameScore(), start);
    }
}
