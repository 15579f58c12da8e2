// The teams told apart by shape, not only by colour: every unit of every
// battle wears its side's mark on itself and at the end of its health bar
// (the player's round, the enemies' spiked), and the score bar's two sides
// carry the same two shapes. The shapes are measured in the pictures the game
// draws, so a swapped, missing or reshaped picture fails here.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_health_bar.h"
#include "engine/ui/ui_image.h"
#include "support/battle_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using engine::Entity;
using game::HeroUnit;
using game::Team;
using testing_support::BattleWorld;

namespace {

enum class Outline { None, Round, Spiked, Other };

std::string nameOf(Outline o) {
    switch (o) {
        case Outline::None: return "no picture";
        case Outline::Round: return "round";
        case Outline::Spiked: return "spiked";
        case Outline::Other: return "neither round nor spiked";
    }
    return "?";
}

Outline expectedFor(Team team) { return team == Team::HeroUnit ? Outline::Round : Outline::Spiked; }

// The outline of a picture's opaque part, from how far it reaches from its
// centre along rays all round: a disk reaches equally far every way, a
// spiked badge far between its spikes' tips and its notches.
class Outlines {
public:
    Outline of(const std::string& picture) {
        if (picture.empty()) return Outline::None;
        auto [it, added] = known_.try_emplace(picture, Outline::None);
        if (added) it->second = measure(std::string(ST_ASSETS_DIR) + "/" + picture);
        return it->second;
    }

private:
    static Outline measure(const std::string& file) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
        if (!loaded) {
            ADD_FAILURE() << file << ": " << IMG_GetError();
            return Outline::None;
        }
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        auto opaque = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) return false;
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            return row[x * 4 + 3] >= 128;
        };
        const float cx = rgba->w / 2.0f, cy = rgba->h / 2.0f, reach = std::max(cx, cy);
        float nearest = reach, farthest = 0;
        constexpr int kRays = 96;
        for (int i = 0; i < kRays; ++i) {
            float a = 2 * float(M_PI) * i / kRays, extent = 0;
            for (float r = 0; r < reach; r += 0.25f)
                if (opaque(int(std::floor(cx + r * std::cos(a))), int(std::floor(cy + r * std::sin(a))))) extent = r;
            nearest = std::min(nearest, extent), farthest = std::max(farthest, extent);
        }
        if (nearest <= 0) return Outline::Other;
        float spread = farthest / nearest;
        if (spread < 1.12f) return Outline::Round;
        return spread > 1.3f ? Outline::Spiked : Outline::Other;
    }

    std::map<std::string, Outline> known_;
};

std::string drawnMarkOf(const Entity& unit) {
    const Entity* mark = unit.childByName("TeamMark");
    if (!mark) return "";
    const auto* sprite = mark->getComponent<engine::SpriteRenderer>();
    return sprite && sprite->visible && mark->activeInHierarchy() ? sprite->picture.path : "";
}

std::string healthBarMarkOf(const Entity& unit) {
    const auto* bar = unit.getComponentInChildren<engine::HealthBar>();
    return bar && bar->enabled() ? bar->mark.path : "";
}

// Every unit in play carries its team's mark; gives the units it looked at.
int expectMarksOnUnitsInPlay(engine::World& world, Outlines& outlines, const std::string& scene) {
    int seen = 0;
    for (Entity* e : world.allEntities()) {
        const auto* unit = e->getComponent<HeroUnit>();
        if (!unit || !e->activeInHierarchy()) continue;
        ++seen;
        const std::string who = fmt::format("{}: {} ({})", scene, e->name(), e->tag());
        const Outline expected = expectedFor(unit->team());
        EXPECT_EQ(nameOf(outlines.of(drawnMarkOf(*e))), nameOf(expected)) << who << ", mark on the unit";
        EXPECT_EQ(nameOf(outlines.of(healthBarMarkOf(*e))), nameOf(expected)) << who << ", mark on the health bar";
    }
    return seen;
}

Entity* firstUnitInPlay(engine::World& world, Team team) {
    for (Entity* e : world.allEntities())
        if (const auto* unit = e->getComponent<HeroUnit>(); unit && unit->team() == team && e->activeInHierarchy())
            return e;
    return nullptr;
}

}  // namespace

TEST(TeamMarks, EveryUnitOfEveryBattleWearsItsTeamsShapeOnItselfAndOnItsHealthBar) {
    Outlines outlines;
    std::vector<std::string> scenes{"Tutorial1.1", "Tutorial2", "Tutorial3.1"};
    for (int level = 1; level <= 10; ++level) scenes.push_back(fmt::format("Level{}", level));
    for (const std::string& scene : scenes) {
        BattleWorld t;
        t.world->scenes().loadNow(scene);
        t.run(2);  // the units have taken their teams from their data
        EXPECT_GT(expectMarksOnUnitsInPlay(*t.world, outlines, scene), 0) << scene << " has no unit in play";
    }
}

TEST(TeamMarks, UnitsThatComeIntoPlayDuringABattleWearTheirMarks) {
    // Level7's hives send minions; a hero and an enemy killed come back.
    Outlines outlines;
    BattleWorld t;
    t.world->scenes().loadNow("Level7");
    t.runSeconds(4);  // past the start countdown: nobody is hit while it stands the game still
    Entity* hero = firstUnitInPlay(*t.world, Team::HeroUnit);
    Entity* enemy = firstUnitInPlay(*t.world, Team::EnemyUnit);
    ASSERT_TRUE(hero && enemy);
    for (Entity* unit : {hero, enemy}) unit->getComponentInChildren<game::Health>()->TakeDamage(1e6f);
    t.run(1);
    ASSERT_FALSE(hero->activeInHierarchy());
    ASSERT_FALSE(enemy->activeInHierarchy());

    // Seconds of game time, past the respawn times and Level7's first minion
    // (its hives split every 15 s).
    constexpr double kLongEnough = 30;
    auto minion = [&] { return t.world->findByName("Minion"); };
    auto allThere = [&] { return hero->activeInHierarchy() && enemy->activeInHierarchy() && minion(); };
    // (the real-time bound ends the wait should the battle end and stop the game clock)
    const engine::Clock& clock = t.world->clock();
    while (!allThere() && clock.gameClock() < kLongEnough && clock.realTime() < 3 * kLongEnough) t.runSeconds(0.5);
    ASSERT_TRUE(hero->activeInHierarchy()) << "the hero did not come back";
    ASSERT_TRUE(enemy->activeInHierarchy()) << "the enemy did not come back";
    ASSERT_NE(minion(), nullptr) << "no hive sent a minion";
    expectMarksOnUnitsInPlay(*t.world, outlines, "Level7 after respawns and minions");
}

TEST(TeamMarks, TheScoreBarsSidesCarryTheTeamsShapes) {
    Outlines outlines;
    BattleWorld t;
    t.world->scenes().loadNow("Level1");
    t.run(1);
    struct Side {
        const char* badge;
        Outline expected;
    };
    for (const Side& side : {Side{"PlayerBadge", Outline::Round}, Side{"EnemyBadge", Outline::Spiked}}) {
        Entity* badge = t.world->findByName(side.badge);
        ASSERT_NE(badge, nullptr) << side.badge;
        const auto* image = badge->getComponent<engine::UIImage>();
        ASSERT_NE(image, nullptr) << side.badge;
        EXPECT_EQ(nameOf(outlines.of(image->picture.path)), nameOf(side.expected)) << side.badge;
    }
}
