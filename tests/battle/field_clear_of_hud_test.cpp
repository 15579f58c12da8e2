// The field is drawn between the battle HUD's frames: a unit standing on any
// start or respawn point of any level, heroes at the bottom and enemies at
// the top, is drawn whole (the picture's visible pixels), not partly under
// the score bar, the timer, the pause button or the portrait strip.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "support/battle_world.h"

using namespace engine;

namespace {

// The HUD's frames, as roots of the battle scenes.
const std::vector<std::string> kHudRoots{"UIManager", "ScoreBar", "MatchTimer", "PauseMenu"};
const std::vector<std::string> kPointTags{"StartPosHeroes", "RespawnHeroes", "RespawnEnemies"};

std::string describe(const ScreenRect& r) { return fmt::format("({:.0f}, {:.0f}) {:.0f} x {:.0f}", r.x, r.y, r.w, r.h); }

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What a unit's body sprite (its "Sprite" child) draws, in world units about
// the unit's position: the picture's pixels that are not transparent.
struct Drawn {
    float left, right, bottom, top;
};

Drawn drawnPart(World& world, Entity& unit) {
    Entity* sprite = unit.childByName("Sprite");
    auto* renderer = sprite ? sprite->getComponent<SpriteRenderer>() : nullptr;
    if (!renderer) throw std::runtime_error(unit.name() + " has no Sprite");
    std::string file = world.assets().fullPath(renderer->picture.path);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) throw std::runtime_error("cannot read " + file);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const float w = static_cast<float>(rgba->w), h = static_cast<float>(rgba->h), ppu = renderer->pixelsPerUnit;
    SDL_FreeSurface(rgba);
    // The picture is centred on the unit, its rows from the top.
    return {(x0 - w / 2) / ppu, (x1 + 1 - w / 2) / ppu, (h / 2 - (y1 + 1)) / ppu, (h / 2 - y0) / ppu};
}

// What any of the units draws: a point is for any unit of its side.
Drawn drawnPart(World& world, const std::vector<Entity*>& units) {
    Drawn all = drawnPart(world, *units.front());
    for (Entity* unit : units) {
        Drawn one = drawnPart(world, *unit);
        all = {std::min(all.left, one.left), std::max(all.right, one.right), std::min(all.bottom, one.bottom),
               std::max(all.top, one.top)};
    }
    return all;
}

ScreenRect onScreen(Vec3 at, const Drawn& part) {
    const Camera* camera = Camera::main();
    Vec2 low = camera->worldToScreen(Vec3{at.x + part.left, at.y + part.bottom, 0});
    Vec2 high = camera->worldToScreen(Vec3{at.x + part.right, at.y + part.top, 0});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)};
}

std::vector<std::pair<std::string, ScreenRect>> hudFrames(World& world) {
    std::vector<std::pair<std::string, ScreenRect>> frames;
    const ScreenRect viewport = Screen::of(world).viewport();
    for (UIImage* image : world.findComponents<UIImage>()) {
        Entity* root = &image->entity();
        while (root->parent()) root = root->parent();
        if (std::find(kHudRoots.begin(), kHudRoots.end(), root->name()) == kHudRoots.end()) continue;
        if (!image->entity().activeInHierarchy() || !image->enabled() || !image->picture) continue;
        if (auto at = image->placement(viewport, nullptr)) frames.emplace_back(image->entity().name(), at->rect);
    }
    return frames;
}

}  // namespace

TEST(FieldClearOfHud, AUnitOnAnyStartOrRespawnPointOfAnyLevelIsDrawnClearOfTheHudFrames) {
    for (int level = 1; level <= 10; ++level) {
        std::string scene = fmt::format("Level{}", level);
        SCOPED_TRACE(scene);
        testing_support::BattleWorld w;
        w.world->scenes().loadNow(scene);
        w.run(1);
        auto frames = hudFrames(*w.world);
        ASSERT_FALSE(frames.empty());
        std::vector<Entity*> heroes = w.world->findAllWithTag("HeroUnit"), enemies = w.world->findAllWithTag("EnemyUnit");
        ASSERT_FALSE(heroes.empty());
        ASSERT_FALSE(enemies.empty());
        const Drawn hero = drawnPart(*w.world, heroes), enemy = drawnPart(*w.world, enemies);
        std::vector<std::pair<std::string, ScreenRect>> units;
        for (const std::string& tag : kPointTags)
            for (Entity* point : w.world->findAllWithTag(tag))
                units.emplace_back(tag + " " + point->name(),
                                   onScreen(point->position(), tag == "RespawnEnemies" ? enemy : hero));
        for (Entity* e : enemies) units.emplace_back("enemy " + e->name(), onScreen(e->position(), enemy));
        for (const auto& [unit, rect] : units)
            for (const auto& [frame, frameRect] : frames)
                EXPECT_FALSE(overlap(rect, frameRect)) << unit << " drawn at " << describe(rect) << " under the HUD's "
                                                       << frame << " at " << describe(frameRect);
    }
}
