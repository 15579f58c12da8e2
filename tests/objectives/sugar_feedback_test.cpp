// What the player hears and sees as sugar changes hands, in the pickup scene
// of assets/: the side that collects decides the sound and the flash left
// where the pickup lay, and the flash goes again by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "objectives/sugar_manager.h"
#include "sound/sound_manager.h"
#include "support/test_world.h"

namespace {

// Plays one collection per side, each in a freshly loaded scene, and checks the score, the sounds
// and the flash it leaves. The unit is moved onto a pickup that appeared within two seconds, and
// frames run until the score moves. pickupOnField accepts only a Hill whose circle is still an
// enabled trigger, so one already collected or turned solid is passed over. named finds the
// flashes left afterwards.
engine::Entity* pickupOnField(const engine::World& world) {
    for (engine::Entity* e : world.findAllWithTag("Hill"))
        if (auto* area = e->getComponent<engine::CircleCollider2D>(); area && area->enabled() && area->isTrigger())
            return e;
    return nullptr;
}

std::vector<engine::Entity*> named(const engine::World& world, const std::string& name) {
    std::vector<engine::Entity*> found;
    // An entity marked for destruction can still be listed, so it is skipped here and a flash on
    // its way out counts as gone.
    for (engine::Entity* e : world.allEntities())
        if (e->name() == name && !e->isDestroyPending()) found.push_back(e);
    return found;
}

}  // namespace

TEST(SugarFeedback, TheCollectingSideDecidesTheSoundAndTheFlashAtThePickupsPlace) {
    struct Case {
        const char* unit;
        game::Sound sound;
        const char* flash;
        const char* otherFlash;
        float scoreSign;
    } cases[] = {
        {"Hero", game::Sound::SugarCollection, "SugarFlash", "SugarLostFlash", 1},
        {"Enemy", game::Sound::SugarLost, "SugarLostFlash", "SugarFlash", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        testing_support::TestWorld t;
        t.world->scenes().loadNow(ST_ASSETS_DIR "/scenes/PickupTest.json");
        std::vector<game::Sound> played;
        // The callback writes to played, which is declared first and so outlives the connection.
        engine::Connection heard = game::SoundManager::Instance(*t.world)->OnPlaySound.subscribe([&](game::Sound s) { played.push_back(s); });
        auto* manager = t.world->findComponent<game::SugarManager>();
        t.runSeconds(2);
        engine::Entity* sugar = pickupOnField(*t.world);
        ASSERT_TRUE(sugar);
        // The place is copied before the unit arrives, because the pickup flies off or vanishes
        // once touched.
        engine::Vec3 at = sugar->position();
        t.world->findByName(c.unit)->setPosition(at);
        // Stops at the first frame that moves the score, so the flash is examined while it is
        // still young.
        for (int frame = 0; frame < 10 && manager->windMill == 0; ++frame) t.run(1);
        ASSERT_NE(manager->windMill, 0) << "collected";
        // The sign folds both sides into one test: a score of -10 for the enemy times -1 gives 10.
        EXPECT_GT(manager->windMill * c.scoreSign, 0);

        EXPECT_EQ(played, std::vector<game::Sound>{c.sound}) << "one sound, the collecting side's";
        std::vector<engine::Entity*> flashes = named(*t.world, c.flash);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_FLOAT_EQ(flashes[0]->position().x, at.x);
        EXPECT_FLOAT_EQ(flashes[0]->position().y, at.y);
        EXPECT_GT(flashes[0]->position().z, 0) << "behind the units and the points text, which it must not hide";
        EXPECT_GT(flashes[0]->position().z, at.z) << "and behind the pickup";
        EXPECT_TRUE(named(*t.world, c.otherFlash).empty());

        t.runSeconds(0.5);
        EXPECT_TRUE(named(*t.world, c.flash).empty()) << "a short flash";
    }
}
