// The format number that scene, template and data files carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "support/test_world.h"

using testing_support::TempDir;
using testing_support::TestWorld;

TEST(FileFormat, AMissingOrCurrentNumberLoadsAndAnyOtherNamesTheFile) {
    TempDir dir;
    // The layers file is put in place before the test world is made on this folder.
    std::filesystem::create_directories(dir.path() / "assets");
    std::filesystem::copy_file(ST_TEST_DATA "/engine/layers.json", dir.path() / "assets/layers.json");
    TestWorld t((dir.path() / "assets").string());
    struct Kind {
        const char* file;
        const char* rest;  // the file's members after the format
        // The loaded object is dropped: only whether the loader throws, and with which text,
        // matters here.
        std::function<void(const std::string&)> load;
    } kinds[] = {
        {"scenes/S.json", R"("entities": [])", [&](const std::string& f) { (void)t.assets.loadScene(f); }},
        {"templates/T.json", R"("name": "T")", [&](const std::string& f) { (void)t.assets.loadTemplate(f); }},
        {"data/D.json", R"("type": "HeroData")", [&](const std::string& f) { (void)t.assets.loadDataAsset(f); }},
    };
    struct Case {
        // Carries its own trailing comma, so that it can be put straight in front of the other
        // members, and "" still leaves valid JSON.
        const char* format;  // the member as written, or "" for none
        std::string error;   // after "assets/FILE: "; "" when it loads
    } cases[] = {
        {"", ""},
        {R"("format": 1,)", ""},
        {R"("format": 2,)", "/format: format 2 is newer than this game reads (1); update the game"},
        {R"("format": 0,)", "/format: expected a format number of 1 or more, got 0"},
        {R"("format": "1",)", "/format: expected a format number of 1 or more, got \"1\""},
        {R"("format": 1.5,)", "/format: expected a format number of 1 or more, got 1.5"},
    };
    int written = 0;
    // Three kinds times six cases write 18 files, numbered in one run: scenes 1 to 6, templates 7
    // to 12, data 13 to 18.
    for (const Kind& kind : kinds)
        for (const Case& c : cases) {
            // A new name each time: templates and data assets are cached by file.
            const std::string file = std::string(kind.file).insert(std::string(kind.file).find('.'),
                                                                    std::to_string(++written));
            // For the template with format 2 this writes {"format": 2,"name": "T"} to
            // assets/templates/T9.json.
            dir.write("assets/" + file, std::string("{") + c.format + kind.rest + "}");
            // Stays empty when the load succeeds, which is what a case with an empty error
            // expects.
            std::string error;
            try {
                kind.load(file);
            } catch (const engine::LoadError& e) {
                // Only LoadError is caught. Any other exception leaves the test body and fails the
                // test.
                error = e.what();
            }
            // The full text for that template begins "assets/templates/T9.json: /format: format 2
            // is newer", so both the file and the place inside it are checked.
            EXPECT_EQ(error, c.error.empty() ? "" : "assets/" + file + ": " + c.error) << file << " " << c.format;
        }
}
