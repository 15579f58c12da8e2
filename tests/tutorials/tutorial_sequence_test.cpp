// The step sequence of a tutorial scene in small scenes of tests/data/tutorials/:
// the order of the numbers and the gap that ends it, each step type's
// condition, the log lines, and the scene changes that two step types make.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "engine/ui/ui_text.h"
#include "support/test_world.h"
#include "tutorials/tutorial.h"
#include "tutorials/tutorial_attack.h"
#include "tutorials/tutorial_kills.h"
#include "tutorials/tutorial_manager.h"
#include "units/health.h"

using engine::LogLevel;
using game::Tutorial;
using game::TutorialManager;

namespace {

struct TutorialScene : ::testing::Test {
    // A world of its own for each scene: input state lasts across loads.
    void open(const std::string& file) {
        t.reset();  // one world at a time: the one made last is the current one
        t = std::make_unique<testing_support::TestWorld>();
        t->world->scenes().readBuildList();
        t->world->scenes().loadNow(std::string(ST_TEST_DATA "/tutorials/") + file);
        t->run(1);
    }
    engine::Entity& at(const std::string& name) const {
        engine::Entity* e = t->world->findByName(name);
        if (!e)
            for (engine::Entity* any : t->world->allEntities())
                if (any->name() == name) e = any;
        if (!e) throw std::runtime_error("no entity " + name);
        return *e;
    }
    bool shown(const std::string& name) const { return at(name).activeInHierarchy(); }
    TutorialManager& manager() const { return *TutorialManager::Instance(*t->world); }
    Tutorial* current() const { return manager().CurrentTutorial(); }
    Tutorial& step(const std::string& name) const { return *at(name).getComponent<Tutorial>(); }
    std::string explanation() const { return manager().ExplanationText()->shownText(); }
    void play(const std::string& lines) {
        std::string script;
        for (char c : lines) script += c == '@' ? std::to_string(t->world->clock().frameCount() + 1) : std::string(1, c);
        engine::Presentation::of(*t->world).playScript(engine::InputScript::parse(script, "test"));
    }
    // Puts the entity's body at a point; the areas hear of it at the next physics step.
    void place(const std::string& name, engine::Vec2 p) {
        at(name).setPosition({p.x, p.y, 0});
        t->run(3);
    }
    std::string scene() const { return t->world->scenes().activeName(); }

    std::unique_ptr<testing_support::TestWorld> t;
};

}  // namespace

// Steps 3, 1 and 0 in the file, in that order: 0 runs first, 1 after it, and
// the gap before 3 ends the sequence.
TEST_F(TutorialScene, StepsRunInTheOrderOfTheirNumbersAndAGapEndsTheSequence) {
    open("Sequence.json");
    ASSERT_EQ(current(), &step("Step0"));
    EXPECT_EQ(explanation(), "zero");
    EXPECT_TRUE(shown("Bubble0"));
    t->run(30);
    EXPECT_EQ(current(), &step("Step0")) << "a delay step that is not current completes nothing";
    EXPECT_FALSE(shown("Bubble1"));

    step("Step3").CompleteTutorial();
    EXPECT_EQ(current(), &step("Step0")) << "a step that is not current cannot move the sequence";

    play(R"({"frame": @, "pointer": "tap", "x": 20, "y": 20})");
    t->run(1);
    EXPECT_FALSE(shown("Bubble0")) << "the touch step hides its bubble";
    EXPECT_EQ(current(), &step("Step1"));
    EXPECT_EQ(explanation(), "one");
    t->run(1);
    EXPECT_EQ(current(), nullptr) << "the delay completed one frame after it became current";
    EXPECT_EQ(explanation(), TutorialManager::k_CompletedAllTutorials);
    EXPECT_EQ(explanation(), "Level complete! Proceed to next level");
    EXPECT_TRUE(shown("Bubble1")) << "a delay step's bubble stays";
    EXPECT_FALSE(shown("Bubble3")) << "step 3 never became current";

    step("Step1").CompleteTutorial();
    manager().CompletedTutorial();
    EXPECT_EQ(current(), nullptr) << "the sequence never goes back";
}

TEST_F(TutorialScene, ATouchStepCompletesOnOneTouchOrAPressOfThePrimaryButton) {
    struct Case {
        const char* input;
        bool completes;
    } cases[] = {
        {R"({"frame": @, "pointer": "tap", "x": 100, "y": 100})", true},
        {R"({"frame": @, "pointer": "down", "x": 100, "y": 100})", true},
        {R"({"frame": @, "touch": "tap", "finger": 0, "x": 100, "y": 100})", true},
        {R"({"frame": @, "pointer": "move", "x": 100, "y": 100})", false},
        {R"({"frame": @, "key": "back"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        open("Sequence.json");
        play(c.input);
        t->run(1);
        EXPECT_EQ(current() != &step("Step0"), c.completes);
        EXPECT_EQ(shown("Bubble0"), !c.completes);
    }
}

TEST_F(TutorialScene, WithoutAManagerEveryUseSaysSoAndNothingCompletes) {
    engine::LogCapture log;
    open("NoManager.json");
    t->run(5);
    EXPECT_EQ(TutorialManager::Instance(*t->world), nullptr);
    EXPECT_GE(log.count(LogLevel::Message, "There is no TutManager!"), 2u) << "at registration and at completion";
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

// The hero completes the trigger step; anything else only logs while it
// waits; the hero coming back afterwards loads "Tutorial2" 3 s later.
TEST_F(TutorialScene, TheTriggerStepWaitsForItsHeroAndItsHeroComingBackLoadsTheSecondTutorial) {
    open("Arrival.json");
    ASSERT_EQ(current(), &step("WalkThere"));
    EXPECT_TRUE(shown("Bubble"));
    EXPECT_TRUE(shown("Goal"));

    engine::LogCapture log;
    place("Stranger", {0, 0});
    EXPECT_EQ(log.count(LogLevel::Message, "Tag Doesn't match"), 1u) << log.joined();
    EXPECT_EQ(current(), &step("WalkThere"));
    EXPECT_TRUE(shown("Goal"));

    place("Hero", {0, 0});
    EXPECT_TRUE(log.contains(LogLevel::Message, "Trigger with Hero")) << log.joined();
    EXPECT_FALSE(shown("Goal"));
    EXPECT_FALSE(shown("Bubble"));
    EXPECT_EQ(current(), &step("AttackThere"));

    place("Stranger", {-5, 3});
    place("Hero", {-5, 0});
    place("Hero", {0, 0});
    EXPECT_EQ(log.count(LogLevel::Message, "YAY"), 1u);
    EXPECT_EQ(log.count(LogLevel::Message, "Tag Doesn't match"), 1u) << "nothing is matched any more";
    t->runSeconds(2.8);
    EXPECT_EQ(scene(), "Arrival");
    t->runSeconds(0.3);
    EXPECT_EQ(scene(), "Tutorial2");
}

// The attack step hears only its hero, only while it is current, and only once.
TEST_F(TutorialScene, TheAttackStepCompletesOnceWhenItsHeroEntersItsVolumeWhileCurrent) {
    open("Arrival.json");
    auto& attack = *at("AttackThere").getComponent<game::Tutorial_Attack>();
    place("Hero", {0, 5});
    EXPECT_FALSE(attack.IsCurrentTutorial());
    EXPECT_EQ(current(), &step("WalkThere")) << "not current: the hero's visit counts for nothing";

    place("Hero", {0, 0});
    ASSERT_EQ(current(), &attack);
    place("Stranger", {0, 5});
    EXPECT_EQ(current(), &attack) << "another body is not the hero";
    place("Hero", {0, 5});
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(attack.IsCurrentTutorial());
}

// Killing the targets, whichever step is current: "working" for each, and
// the last one moves the sequence on by one and loads "Tutorial3.1" 3 s later.
TEST_F(TutorialScene, TheLastKillAdvancesTheSequenceByOneAndLoadsTheThirdTutorialThreeSecondsLater) {
    open("Kills.json");
    ASSERT_EQ(current(), &step("Wait"));
    engine::LogCapture log;
    for (const char* carrot : {"Carrot1", "Carrot2"}) at(carrot).getComponentInChildren<game::Health>()->TakeDamage(100);
    t->run(1);
    EXPECT_EQ(log.count(LogLevel::Message, "working"), 2u);
    EXPECT_EQ(at("DefeatThem").getComponent<game::Tutorial_Kills>()->targetsLeft().size(), 1u);
    EXPECT_EQ(current(), &step("Wait"));

    at("Carrot3").getComponentInChildren<game::Health>()->TakeDamage(100);
    EXPECT_EQ(log.count(LogLevel::Message, "working"), 3u);
    EXPECT_EQ(log.count(LogLevel::Message, "YAY"), 1u);
    EXPECT_EQ(current(), &step("DefeatThem")) << "one step on from the current one";
    t->runSeconds(2.9);
    EXPECT_EQ(scene(), "Kills");
    t->runSeconds(0.2);
    EXPECT_EQ(scene(), "Tutorial3.1");
}
