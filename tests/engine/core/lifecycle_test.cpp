// Hook order across scenes, templates, activation and destruction.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "support/recorder.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

const std::string kEngineAssets = ST_TEST_DATA "/engine";

struct LifecycleFixture : ::testing::Test {
    // The test components are registered so that scene files can use them. The journal is static
    // and shared by all tests, so entries of an earlier test must go before a scene loads. The
    // build list lets tests load scenes by name.
    LifecycleFixture() : t(kEngineAssets, testing_support::registerTestComponents) {
        Recorder::journal().clear();
        t.world->scenes().readBuildList();
    }
    std::vector<std::string>& journal = Recorder::journal();
    TestWorld t;
    World& world = *t.world;

    // Gives the position of the first matching entry, or `SIZE_MAX` when there is none. A missing
    // line thus counts as later than every other, and `at(x) < at(y)` can hold only if `x` was
    // logged.
    size_t at(const std::string& line) const {
        auto it = std::find(journal.begin(), journal.end(), line);
        return it == journal.end() ? SIZE_MAX : static_cast<size_t>(it - journal.begin());
    }
    bool has(const std::string& line) const { return at(line) != SIZE_MAX; }
};

}  // namespace

TEST_F(LifecycleFixture, SceneLoadRunsEveryCreationHookBeforeAnyStartHook) {
    world.scenes().loadNow("First");
    t.run(1);
    // The latest creation is set against the earliest start. If one of the three creation lines
    // were missing, the maximum would be `SIZE_MAX` and the comparison would fail.
    size_t lastCreate = std::max({at("a:create"), at("a1:create"), at("kept:create")});
    size_t firstStart = std::min({at("a:start"), at("a1:start"), at("kept:start")});
    EXPECT_LT(lastCreate, firstStart);
    EXPECT_LT(at("a:create"), at("a:enable"));
    EXPECT_LT(at("a:start"), at("a:frame"));
}

TEST_F(LifecycleFixture, DisabledAtPlacementGetsCreationButNoEnableOrStartUntilEnabled) {
    world.scenes().loadNow("First");
    t.run(2);
    EXPECT_TRUE(has("b:create"));
    EXPECT_FALSE(has("b:enable"));
    EXPECT_FALSE(has("b:start"));
    EXPECT_FALSE(has("hidden:create")) << "an inactive entity is not created yet";
    // Enabling happens after two frames, so the late enable and start hooks have to run now, in
    // that order and ahead of the first frame hook.
    world.findByName("B")->getComponent<Recorder>()->setEnabled(true);
    t.run(1);
    EXPECT_LT(at("b:enable"), at("b:start"));
    EXPECT_LT(at("b:start"), at("b:frame"));
}

TEST_F(LifecycleFixture, TemplateCreatedDuringAFrameStartsBeforeItsFirstFrameHook) {
    world.scenes().loadNow("Second");
    t.run(1);
    ASSERT_TRUE(has("spawned:create")) << "creation runs inside the create call";
    // The template is created from within c's frame hook. Its creation hook runs at once, but its
    // own frame hook has to wait for the next frame.
    EXPECT_LT(at("c:frame"), at("spawned:create"));
    EXPECT_FALSE(has("spawned:frame"));
    t.run(1);
    EXPECT_LT(at("spawned:start"), at("spawned:frame"));
    EXPECT_LT(at("inner:start"), at("inner:frame"));
}

TEST_F(LifecycleFixture, DestroyTakesEffectAtTheEndOfTheFrameAndRefsBecomeNone) {
    world.scenes().loadNow("First");
    t.run(1);
    Entity* a = world.findByName("A");
    EntityRef ref = a->ref();
    // The child's reference is taken while its parent still exists, to show later that destroying
    // the parent ends the child too.
    EntityRef child = a->childByName("A1")->ref();
    world.destroy(*a);
    EXPECT_TRUE(ref.exists()) << "still there until the end of the frame";
    EXPECT_FALSE(has("a:destroy"));
    t.run(1);
    EXPECT_FALSE(ref.exists());
    // A reference to a destroyed entity equals an empty one, so code that kept it can compare it
    // with none.
    EXPECT_EQ(ref, EntityRef{});
    EXPECT_EQ(child, EntityRef{});
    EXPECT_LT(at("a:disable"), at("a:destroy"));
    EXPECT_TRUE(has("a1:destroy"));
}

TEST_F(LifecycleFixture, SceneChangeDestroysTheOldSceneBeforeCreatingTheNewOneAndKeepsKeptEntities) {
    world.scenes().loadNow("First");
    t.run(1);
    EntityRef kept = world.findByName("Kept")->ref();
    // Only what the scene change itself causes should count, so the entries of the first load are
    // dropped.
    journal.clear();
    world.scenes().load("Second");
    t.run(1);
    EXPECT_LT(at("a:destroy"), at("c:create"));
    EXPECT_FALSE(has("kept:destroy"));
    EXPECT_TRUE(kept.exists());
    EXPECT_EQ(world.scenes().activeName(), "Second");
    EXPECT_EQ(world.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(world.findByName("A"), nullptr);
}

// A destroy hook that spawned something during an unload would leave it to
// the next scene or to no world at all.
TEST_F(LifecycleFixture, DestroyHooksCanTellAnUnloadFromADestructionInPlay) {
    // Notes in its destroy hook whether the world is unloading at that moment, the one thing that
    // tells the two kinds of destruction apart there.
    struct UnloadWatcher : Component {
        std::vector<std::string>* seen = nullptr;
        void onDestroy() override { seen->push_back(entity().name() + (world().isUnloading() ? ":unload" : ":play")); }
    };
    std::vector<std::string> seen;
    world.scenes().loadNow("First");
    for (const char* name : {"InPlay", "AtTheChange"})
        world.createEntity(name).addComponent<UnloadWatcher>().seen = &seen;
    world.destroy(*world.findByName("InPlay"));
    // Ends the frame so that InPlay is really destroyed before the scene change; otherwise it
    // would still be merely marked when the unload begins.
    t.run(1);
    world.scenes().load("Second");
    t.run(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"InPlay:play", "AtTheChange:unload"}));
    EXPECT_FALSE(world.isUnloading()) << "once the change is done";
}

TEST_F(LifecycleFixture, DeactivationRunsDisableHooksOfTheWholeSubtree) {
    world.scenes().loadNow("First");
    t.run(1);
    // The frame before has already logged "a:frame", which would spoil the check at the end that
    // no further one appears.
    journal.clear();
    world.findByName("A")->setActive(false);
    EXPECT_TRUE(has("a:disable"));
    EXPECT_TRUE(has("a1:disable"));
    EXPECT_FALSE(world.findByName("A1")) << "searches see active entities only";
    world.findByName("Hidden");
    t.run(1);
    EXPECT_FALSE(has("a:frame"));
}

TEST_F(LifecycleFixture, AnEntryWithoutFileLoadsTheStandInUnderItsName) {
    world.scenes().loadNow("Placeholder");
    EXPECT_EQ(world.scenes().activeName(), "Placeholder");
    EXPECT_EQ(world.scenes().activeBuildIndex(), 2);
    EXPECT_NE(world.findByName("StandIn"), nullptr);
}

TEST_F(LifecycleFixture, BoundOperationCallsTheNamedOperationWithItsArgument) {
    testing_support::TempDir dir;
    auto file = dir.write("s.json", R"({"entities": [{"name": "A", "components": {"Recorder": {}}}]})");
    world.scenes().loadNow(file.string());
    LoadContext ctx("test", t.assets, t.registry);
    // A minimal resolver: it finds entities by name and returns an entity's first component
    // without looking at the requested type. That is enough here because A has just its Recorder.
    // An unknown name would dereference null.
    struct Resolver : EntityResolver {
        World* w;
        EntityRef entity(std::string_view path, LoadContext&) override { return w->findByName(path)->ref(); }
        Component* component(std::string_view path, const std::function<bool(const Component&)>&, std::type_index,
                             LoadContext&) override {
            return w->findByName(path)->components()[0].get();
        }
    } resolver;
    // `w` has no initial value, so it must be set before the codec asks the resolver for anything.
    resolver.w = &world;
    ctx.setResolver(&resolver);
    BoundCall call;
    FieldCodec<BoundCall>::read(call, Json::parse(R"({"entity": "A", "component": "Recorder", "operation": "mark"})"), ctx);
    // Drops the hook entries written while the scene loaded, leaving the call's own mark as the
    // only line.
    journal.clear();
    // The recorder was given no name in the scene, so its mark is logged under "r".
    EXPECT_TRUE(call.invoke());
    EXPECT_EQ(journal, (std::vector<std::string>{"r:mark"}));
}
