// Scene and template loading: fields, references, and the exact error for
// each kind of bad data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "support/recorder.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::Typed;

namespace {

// Gives each test an assets folder of its own with one template in it, and a world that reads from
// there.
struct LoaderFixture : ::testing::Test {
    LoaderFixture() {
        // assetsDir() makes the folder on the way, which the copy needs, as copy_file does not
        // create directories.
        std::filesystem::copy_file(ST_TEST_DATA "/engine/layers.json", assetsDir() / "layers.json");
        // Thing has a Recorder on its root and a child Part whose target is ".", the path the
        // tests below follow to see which root it reaches.
        dir.write("assets/templates/Thing.json", R"({"name": "Thing", "components": {"Recorder": {"label": "thing"}},
            "children": [{"name": "Part", "components": {"Typed": {"target": "."}}}]})");
        // Made last, when the layers file and the template are already in the folder.
        t = std::make_unique<TestWorld>(assetsDir().string(), testing_support::registerTestComponents);
    }
    // May be called at any time: create_directories does nothing when the folder is already there.
    std::filesystem::path assetsDir() const {
        std::filesystem::create_directories(dir.path() / "assets");
        return dir.path() / "assets";
    }
    // Loads a scene written to assets/scenes/S.json; returns the error text, or "" on success.
    std::string load(const std::string& text) {
        // Each call overwrites the same file, so a test can load several scenes in turn, and the
        // errors all begin with the same path.
        dir.write("assets/scenes/S.json", text);
        try {
            // Loads within this call rather than in a later frame, so the error can be caught
            // here.
            t->world->scenes().loadNow((assetsDir() / "scenes/S.json").string());
            return "";
        } catch (const LoadError& e) {
            return e.what();
        }
    }
    // Declared before the world, so the folder is removed only after the world that reads from it
    // has gone.
    TempDir dir;
    std::unique_ptr<TestWorld> t;
};

}  // namespace

TEST_F(LoaderFixture, FieldsReferencesAndTemplatesLoad) {
    // One Holder sets a field of each kind the test looks at, so a fault in reading one kind shows
    // in its own check below.
    ASSERT_EQ(load(R"({"entities": [
        {"name": "Target", "components": {"Recorder": {}}},
        {"name": "Holder", "position": [1, 2], "components": {"Typed": {
            "count": 7, "speed": 2.5, "every": 0.001, "at": [1, 2, 3], "tint": [0, 0.5, 1], "names": ["x", "y"],
            "target": "Target", "prefab": "templates/Thing.json", "recorder": "Target",
            "pairs": [{"name": "x"}, {"name": "y", "weight": 3}],
            "call": {"entity": "Target", "component": "Recorder", "operation": "markInt", "arg": -7}}}},
        {"template": "templates/Thing.json", "name": "Placed", "position": [4, 0]}]})"),
              "");
    World& w = *t->world;
    Typed* typed = w.findByName("Holder")->getComponent<Typed>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->count, 7);
    EXPECT_FLOAT_EQ(typed->speed, 2.5f);
    EXPECT_DOUBLE_EQ(typed->every, 0.001);
    EXPECT_EQ(typed->at, Vec3(1, 2, 3));
    // The scene gives three numbers, and the fourth, alpha, becomes 1.
    EXPECT_EQ(typed->tint, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(typed->names, (std::vector<std::string>{"x", "y"}));
    // The path in the file has become the handle of the entity it names.
    EXPECT_EQ(typed->target, w.findByName("Target")->ref());
    ASSERT_EQ(typed->pairs.size(), 2u);
    EXPECT_EQ(typed->pairs[0].weight, 1) << "a record's unset fields keep their defaults";
    EXPECT_EQ(typed->pairs[1].weight, 3);
    EXPECT_EQ(typed->recorder.get(), w.findByName("Target")->getComponent<testing_support::Recorder>());
    ASSERT_TRUE(typed->prefab);
    // Emptied first, so that the comparison sees only what the call adds and nothing noted during
    // loading.
    testing_support::Recorder::journal().clear();
    EXPECT_TRUE(typed->call.invoke());
    // The entry shows that the argument -7 went from the file through the bound call to Target's
    // Recorder.
    EXPECT_EQ(testing_support::Recorder::journal(), (std::vector<std::string>{"r:mark -7"}));
    Entity* placed = w.findByName("Placed");
    ASSERT_NE(placed, nullptr);
    // Two numbers are enough for a position: [4, 0] gives a z of 0.
    EXPECT_EQ(placed->position(), Vec3(4, 0, 0));
    // "." inside the template names the template's own root, per instance.
    EXPECT_EQ(placed->childByName("Part")->getComponent<Typed>()->target, placed->ref());
    // A second instance, made from the template that the prefab field loaded. Its Part must point
    // at this new root and not at Placed, so the "." cannot be resolved once for the template and
    // then shared.
    Entity& spawned = instantiate(w, *typed->prefab.ptr, {9, 9, 0}, 90);
    EXPECT_EQ(spawned.childByName("Part")->getComponent<Typed>()->target, spawned.ref());
    EXPECT_FLOAT_EQ(spawned.rotation(), 90);
}

// A scene that places a template wires it to its own entities: paths written
// in the scene resolve from the scene, paths of the template's file from the
// template's root, also for templates placed inside templates.
TEST_F(LoaderFixture, EachPathResolvesInTheFileThatWroteIt) {
    // Puts one template inside another: Mid is the root of a placed Thing, and the path "Mid" is
    // written in Outer's own file.
    dir.write("assets/templates/Outer.json", R"({"name": "Outer", "children": [
        {"name": "Mid", "template": "templates/Thing.json", "components": {"Typed": {"target": "Mid"}}}]})");
    // The name Part is used twice on purpose, for an entity of the scene and for the child inside
    // Thing. Only the file a path was written in can decide between them.
    ASSERT_EQ(load(R"({"entities": [
        {"name": "Part"},
        {"name": "Panel", "template": "templates/Thing.json",
         "components": {"Typed": {"target": "Part"}},
         "children": [{"name": "Added", "components": {"Typed": {"target": "Panel"}}}]},
        {"name": "Nest", "template": "templates/Outer.json"}]})"),
              "");
    World& w = *t->world;
    Entity* panel = w.findByName("Panel");
    EXPECT_EQ(panel->getComponent<Typed>()->target, w.findByName("Part")->ref()) << "the scene's own Part";
    EXPECT_EQ(panel->childByName("Part")->getComponent<Typed>()->target, panel->ref()) << "the template's '.'";
    // A child added by the scene also takes its paths from the scene, where Panel is the name of
    // the placed template.
    EXPECT_EQ(panel->childByName("Added")->getComponent<Typed>()->target, panel->ref());
    Entity* mid = w.findByName("Nest")->childByName("Mid");
    EXPECT_EQ(mid->getComponent<Typed>()->target, mid->ref()) << "Outer's path names Outer's Mid";
    // Two levels down, the "." of Thing's file still means the root of that Thing, which is Mid
    // here, and not Nest.
    EXPECT_EQ(mid->childByName("Part")->getComponent<Typed>()->target, mid->ref());

    const std::string f = (assetsDir() / "scenes/S.json").string() + ": ";
    // The same path as Panel used above, in a scene without a Part of its own. It has to fail,
    // although the placed template has a child of that name.
    EXPECT_EQ(load(R"({"entities": [{"template": "templates/Thing.json", "components": {"Typed": {"target": "Part"}}}]})"),
              f + "/entities/0/components/Typed/target: no entity 'Part'")
        << "the template's child is not the scene's";
}

// A variant of a template puts a component of a derived type in place of the
// template's own; the calls the template binds to the base type reach it.
TEST_F(LoaderFixture, AVariantLeavesATemplatesComponentOutAndItsBoundCallsReachTheDerivedOne) {
    // The call is bound to Recorder on the root, and the file knows nothing of a derived type.
    dir.write("assets/templates/Caller.json", R"({"name": "Caller", "components": {"Recorder": {"label": "base"}},
        "children": [{"name": "Part", "components": {"Typed": {
            "call": {"entity": ".", "component": "Recorder", "operation": "mark"}}}}]})");
    // The null leaves out the Recorder that came from Caller, and the derived one is added beside
    // it under its own type name.
    dir.write("assets/templates/Variant.json", R"({"template": "templates/Caller.json",
        "components": {"Recorder": null, "DerivedRecorder": {"label": "derived"}}})");
    // In Both the derived component is written first, so a search that took the first fitting one
    // would mark "derived" and fail the second case.
    ASSERT_EQ(load(R"({"entities": [{"name": "V", "template": "templates/Variant.json"},
        {"name": "Both", "components": {"DerivedRecorder": {"label": "derived"}, "Recorder": {"label": "exact"},
            "Typed": {"call": {"entity": "Both", "component": "Recorder", "operation": "mark"}}}}]})"),
              "");
    using testing_support::Recorder;
    Entity* variant = t->world->findByName("V");
    // The list counts derived components too. Had the null been ignored, there would be two here.
    ASSERT_EQ(variant->getComponents<Recorder>().size(), 1u) << "the template's own recorder is left out";
    EXPECT_NE(dynamic_cast<testing_support::DerivedRecorder*>(variant->getComponent<Recorder>()), nullptr);
    struct Case {
        Entity* holder;
        const char* marked;
    } cases[] = {{variant->childByName("Part"), "derived:mark"}, {t->world->findByName("Both"), "exact:mark"}};
    for (const Case& c : cases) {
        // Both holders write to the same journal, so it is emptied before each call.
        Recorder::journal().clear();
        EXPECT_TRUE(c.holder->getComponent<Typed>()->call.invoke()) << c.marked;
        EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{c.marked}))
            << "a component of exactly the named type first, else one of a derived type";
    }
}

// A scene (or a variant) changes a template's child by naming it: its fields
// and position, with paths from the file that writes them; a new name adds one.
TEST_F(LoaderFixture, AChildNamedAsOneOfTheTemplatesChangesItAndANewNameAddsOne) {
    // The scene names Part, which Thing already has, and Extra, which it does not. For Part it
    // sets a count, a recorder and a position but no target, so the target has to come from the
    // template.
    ASSERT_EQ(load(R"({"entities": [{"name": "Target"},
        {"name": "Placed", "template": "templates/Thing.json", "children": [
          {"name": "Part", "position": [0, 2], "components": {"Typed": {"count": 9, "recorder": "Placed"}}},
          {"name": "Extra", "components": {"Typed": {"target": "Target"}}}]}]})"),
              "");
    Entity* placed = t->world->findByName("Placed");
    // A Part added beside the template's own would make three.
    ASSERT_EQ(placed->children().size(), 2u) << "Part changed, Extra added";
    Entity* part = placed->childByName("Part");
    Typed* typed = part->getComponent<Typed>();
    EXPECT_EQ(typed->count, 9);
    EXPECT_EQ(typed->target, placed->ref()) << "the template's own fields stay, resolved in the template";
    EXPECT_EQ(typed->recorder.get(), placed->getComponent<testing_support::Recorder>()) << "the scene's, from the scene";
    // The position given for a child is relative to its parent, and the missing z is 0.
    EXPECT_EQ(part->localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(placed->childByName("Extra")->getComponent<Typed>()->target, t->world->findByName("Target")->ref());
}

TEST_F(LoaderFixture, UnsetFieldsKeepTheClassDefaults) {
    // Sets one field, so the component is read from the file while its speed is left to the class.
    ASSERT_EQ(load(R"({"entities": [{"name": "H", "components": {"Typed": {"count": 1}}}]})"), "");
    Typed* typed = t->world->findByName("H")->getComponent<Typed>();
    EXPECT_EQ(typed->count, 1);
    // The class's own value, where the Holder scene above sets 2.5.
    EXPECT_FLOAT_EQ(typed->speed, 1.5f);
}

TEST_F(LoaderFixture, BadDataNamesTheFileThePathAndTheFault) {
    // The world was given the full path of the scene, so this is how each error begins.
    const std::string f = (assetsDir() / "scenes/S.json").string() + ": ";
    // Each scene has a single fault. The numbers in the paths count from 0, so /entities/1 is the
    // second entity. The argument 4294967297 is one more than 2^32 and would become 1 if cut to 32
    // bits, and 1e39 is beyond the largest float, about 3.4e38. A period of -0.0 is refused too,
    // as it equals 0.
    struct Case {
        const char* scene;
        std::string error;
    } cases[] = {
        {R"({"entities": [{"components": {"Typed": {"speed": "far"}}}]})",
         "/entities/0/components/Typed/speed: expected a number, got \"far\""},
        {R"({"entities": [{}, {"components": {"Nope": {}}}]})", "/entities/1/components/Nope: unknown component type"},
        {R"({"entities": [{"components": {"Typed": {"colour": 1}}}]})",
         "/entities/0/components/Typed/colour: unknown field of Typed"},
        {R"({"entities": [{"components": {"Typed": {"count": 1.5}}}]})",
         "/entities/0/components/Typed/count: expected an integer, got 1.5"},
        {R"({"entities": [{"components": {"Typed": {"target": "Ghost"}}}]})",
         "/entities/0/components/Typed/target: no entity 'Ghost'"},
        {R"({"entities": [{"name": "X"}, {"components": {"Typed": {"recorder": "X"}}}]})",
         "/entities/1/components/Typed/recorder: entity 'X' has no Recorder"},
        {R"({"entities": [{"components": {"Typed": {"prefab": "templates/Missing.json"}}}]})",
         "/entities/0/components/Typed/prefab: missing file 'templates/Missing.json'"},
        {R"({"entities": [{"layer": "Lava"}]})", "/entities/0/layer: expected a layer name of layers.json, got \"Lava\""},
        {R"({"entities": [{"children": [{"position": [1]}]}]})",
         "/entities/0/children/0/position: expected [x, y] or [x, y, z], got an array"},
        {R"({"entities": [{"colour": 1}]})", "/entities/0/colour: unknown entity key"},
        {R"({"entities": {}})", "/entities: expected an array of entities, got an object"},
        {R"({"entities": [{"components": {"Typed": {"pairs": [{"nmae": "x"}]}}}]})",
         "/entities/0/components/Typed/pairs/0/nmae: unknown field"},
        {R"({"entities": [{"components": {"Typed": {"names": ["a", 2]}}}]})",
         "/entities/0/components/Typed/names/1: expected a string, got 2"},
        // Arguments of bound operations are read as fields of their type are.
        {R"({"entities": [{"name": "X", "components": {"Recorder": {}, "Typed": {"call":
            {"entity": "X", "component": "Recorder", "operation": "markInt", "arg": 4294967297}}}}]})",
         "/entities/0/components/Typed/call/arg: expected a 32-bit integer, got 4294967297"},
        {R"({"entities": [{"name": "X", "components": {"Recorder": {}, "Typed": {"call":
            {"entity": "X", "component": "Recorder", "operation": "markFloat", "arg": 1e39}}}}]})",
         "/entities/0/components/Typed/call/arg: expected a finite number, got 1e+39"},
        // A period of 0 or less would run its routine every frame.
        {R"({"entities": [{"components": {"Typed": {"every": 0}}}]})",
         "/entities/0/components/Typed/every: expected a period of more than 0 seconds, got 0"},
        {R"({"entities": [{"components": {"Typed": {"every": -3}}}]})",
         "/entities/0/components/Typed/every: expected a period of more than 0 seconds, got -3"},
        {R"({"entities": [{"components": {"Typed": {"every": -0.0}}}]})",
         "/entities/0/components/Typed/every: expected a period of more than 0 seconds, got -0.0"},
        {R"({"entities": [{"components": {"Typed": {"every": "often"}}}]})",
         "/entities/0/components/Typed/every: expected a number, got \"often\""},
    };
    // Compares the whole text, so a changed word in a message fails as much as a wrong path. The
    // cases share one world, and a scene that loaded by mistake would give "" and fail its own
    // line.
    for (const Case& c : cases) EXPECT_EQ(load(c.scene), f + c.error) << c.scene;
}

TEST_F(LoaderFixture, InvalidJsonAndMissingFilesAreErrors) {
    // Searches for the start of the message only, so the words that may follow about the broken
    // JSON are left free.
    EXPECT_NE(load("{\"entities\": [").find("S.json: invalid JSON"), std::string::npos);
    // Given by name and not by path, with no file behind it. It bypasses load(), so the type of
    // the exception is checked directly.
    EXPECT_THROW(t->world->scenes().loadNow("NoSuchScene"), LoadError);
}

TEST_F(LoaderFixture, ABadSceneChangesNothingInTheLoadedScene) {
    ASSERT_EQ(load(R"({"entities": [{"name": "Stays"}]})"), "");
    // The good entity comes before the bad one, so a loader that created entities as it read them
    // would leave New behind and lose Stays.
    EXPECT_NE(load(R"({"entities": [{"name": "New"}, {"components": {"Nope": {}}}]})"), "");
    EXPECT_NE(t->world->findByName("Stays"), nullptr);
    EXPECT_EQ(t->world->findByName("New"), nullptr);
}

// A window run has no report until it ends: the log says which scene it is in.
TEST_F(LoaderFixture, EveryLoadedSceneIsNamedInTheLogAndABadOneIsNot) {
    // Listens from here on, so the comparison below covers just these two loads.
    LogCapture log;
    ASSERT_EQ(load(R"({"entities": [{"name": "Stays"}]})"), "");
    EXPECT_NE(load(R"({"entities": [{"components": {"Nope": {}}}]})"), "");
    // One line for two loads: the first is named after its file, S.json, and the second adds no
    // line of its own, not even an error.
    EXPECT_EQ(log.joined(), "message: scene S loaded\n");
}

// The browser build starts with part of the files and lists the rest in
// arriving.txt: a scene that needs a listed file waits for it with the scene
// before it running on, loads once it is in, and a new load while it waits
// is tried at once; a missing file that is not coming stays an error.
TEST_F(LoaderFixture, ASceneThatNeedsAnArrivingFileWaitsForItAndLoadsOnceItIsIn) {
    // Two files are listed and neither is there yet, so the share that is in goes 0, 0.5, 1 over
    // this test.
    dir.write("assets/arriving.txt", "art/later.png\nart/other.png\n");
    ASSERT_EQ(load(R"({"entities": [{"name": "Before"}]})"), "");
    const std::string later = dir.write("assets/scenes/Later.json", R"({"entities": [{"name": "After",
        "components": {"SpriteRenderer": {"picture": "art/later.png"}}}]})").string();
    // Needs no picture, so nothing can hold it up when it is asked for later.
    const std::string elsewhere = dir.write("assets/scenes/Elsewhere.json", R"({"entities": [{"name": "Elsewhere"}]})").string();
    SceneManager& scenes = t->world->scenes();
    ArrivingFiles& arriving = t->world->assets().arriving();
    EXPECT_FLOAT_EQ(arriving.shareIn(), 0);

    // Unlike loadNow, this reports nothing here: the load is tried in the frames that follow, so
    // each step below runs at least one.
    scenes.loadFile(later);
    t->run(3);
    EXPECT_TRUE(scenes.waitingForFiles());
    // The old scene is still whole, so waiting has not cleared it.
    EXPECT_NE(t->world->findByName("Before"), nullptr);
    EXPECT_EQ(t->world->findByName("After"), nullptr);

    // The text is no real picture, which does not matter here: the wait ends when the file is
    // there.
    dir.write("assets/art/other.png", "a picture");  // another file in: tried again, still waiting
    t->run(1);
    EXPECT_FLOAT_EQ(arriving.shareIn(), 0.5f);
    EXPECT_TRUE(scenes.waitingForFiles());
    dir.write("assets/art/later.png", "a picture");
    // One frame is enough to notice the file and load the scene that waited for it.
    t->run(1);
    EXPECT_FALSE(scenes.waitingForFiles());
    EXPECT_NE(t->world->findByName("After"), nullptr);
    EXPECT_FLOAT_EQ(arriving.shareIn(), 1);

    // Taking the file away makes the same scene wait a second time, now to be overtaken by another
    // load.
    std::filesystem::remove(assetsDir() / "art/later.png");
    scenes.loadFile(later);
    t->run(1);
    // Asserted, since the next step means something only while a load is really waiting.
    ASSERT_TRUE(scenes.waitingForFiles());
    scenes.loadFile(elsewhere);  // the player went on elsewhere
    t->run(1);
    // Art/later.png is still absent, so a load of the first scene that was kept would be waiting
    // now. The newer request has replaced it.
    EXPECT_FALSE(scenes.waitingForFiles());
    EXPECT_NE(t->world->findByName("Elsewhere"), nullptr);

    // This picture is absent as well but not listed in arriving.txt, so the load fails at once
    // with the usual error instead of waiting.
    EXPECT_NE(load(R"({"entities": [{"components": {"SpriteRenderer": {"picture": "art/never.png"}}}]})")
                  .find("S.json: /entities/0/components/SpriteRenderer/picture: missing file 'art/never.png'"),
              std::string::npos);
}
