// Inputs that once broke a loader under the fuzzers (fuzz/), kept so that
// they stay handled: each must give a LoadError naming its file, or for the
// store one error line and an empty store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "engine/input/input_script.h"
#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "support/test_world.h"

namespace {

using testing::HasSubstr;

// A number too large for a double is no syntax error to the JSON library,
// which reports it as another kind of exception.
const char* const kHugeNumber = "1e99999";

TEST(LoaderFuzzCases, ANumberBeyondAnyDoubleIsBadDataInEveryLoader) {
    testing_support::TestWorld world;
    testing_support::TempDir dir;
    const std::string huge = kHugeNumber;
    const struct {
        const char* loader;
        std::string file, text;
        std::function<void(const std::string&)> load;
    } rows[] = {
        {"input script", "taps.jsonl", "{\"frame\": 1, \"pointer\": \"up\"}\n{\"time\": " + huge + ", \"pointer\": \"up\"}",
         [](const std::string& f) { (void)engine::InputScript::load(f); }},
        {"scene", "Scene.json", "{\"entities\": [{\"position\": [" + huge + ", 0, 0]}]}",
         [&](const std::string& f) { (void)world.assets.loadScene(f); }},
        {"template", "Template.json", "{\"name\": \"T\", \"rotation\": " + huge + "}",
         [&](const std::string& f) { (void)world.assets.loadTemplate(f); }},
        {"data asset", "Asset.json", "{\"type\": \"HeroData\", \"_range\": " + huge + "}",
         [&](const std::string& f) { (void)world.assets.loadDataAsset(f); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.loader);
        const std::string file = dir.write(row.file, row.text).string();
        try {
            row.load(file);
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(row.file));
        }
    }

    const std::string store = dir.write("prefs.json", "{\"version\": 1, \"values\": {\"coins\": {\"int\": " + huge + "}}}").string();
    engine::LogCapture log;
    engine::PrefsStore prefs(store);
    prefs.load();
    EXPECT_TRUE(prefs.toJson().empty());
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
}

}  // namespace
