// Every period, interval and cooldown that a routine of the game waits on
// again and again, authored as 0 or less: once accepted, a spawner with a
// cooldown of 0 or -3 spawned a minion every frame. Each is now refused at
// load with the file and the field, like every other bad field.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/assets.h"
#include "engine/data/load_context.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"

namespace {

// Loads `text` as a scene or, when it has a "type", as a data asset; the
// load error, or "" when it loaded.
std::string loadError(testing_support::TestWorld& t, testing_support::TempDir& dir, const std::string& text) {
    const bool asset = text.find("\"type\"") != std::string::npos;
    const std::string file = dir.write(asset ? "Data.json" : "Scene.json", text).string();
    try {
        if (asset)
            (void)t.assets.loadDataAsset(file);
        else
            t.world->scenes().loadNow(file);
    } catch (const engine::LoadError& e) {
        return std::string(e.what()).substr(file.size());
    }
    return "";
}

std::string scene(const std::string& component, const std::string& fields) {
    return R"({"entities": [{"name": "Prop", "components": {")" + component + R"(": )" + fields + "}}]}";
}

TEST(PeriodFields, APeriodOfZeroOrLessIsRefusedAtLoadNamingTheFileAndTheField) {
    const struct {
        const char* component;
        const char* field;
    } periods[] = {
        {"SplitOverTime", "cooldown"}, {"SpawnObjectAtRandom", "cooldown"}, {"InervalMove", "intervalSize"},
        {"Blink", "Intervals"},        {"Skill", "_cooldown"},                {"SugarManager", "timeToSpawn"},
    };
    testing_support::TestWorld t;
    testing_support::TempDir dir;
    for (const auto& p : periods) {
        for (const char* value : {"0", "-3"}) {
            SCOPED_TRACE(std::string(p.component) + "." + p.field + " = " + value);
            const std::string fields = std::string(R"({")") + p.field + "\": " + value + "}";
            EXPECT_EQ(loadError(t, dir, scene(p.component, fields)),
                      std::string(": /entities/0/components/") + p.component + "/" + p.field +
                          ": expected a period of more than 0 seconds, got " + value);
        }
        SCOPED_TRACE(std::string(p.component) + "." + p.field + " = 0.5");
        EXPECT_EQ(loadError(t, dir, scene(p.component, std::string(R"({")") + p.field + "\": 0.5}")), "");
    }
    // A hero's cooldown, which its skill waits on between attacks.
    const std::string hero = R"({"type": "HeroData", "_heroId": 7, "_team": "EnemyUnit", "_cooldown": 0,
        "upgradeCosts": [100], "starsToUpgrade": [0]})";
    EXPECT_EQ(loadError(t, dir, hero), ": /_cooldown: expected a period of more than 0 seconds, got 0");
}

}  // namespace
