// The hero icons of the battle HUD on a small scene (tests/data/hud/HudField.json):
// two heroes, an enemy and the row of three icons of assets/templates/hud/.
// The test plays the battle manager: it binds the icons and hears their taps.
// Taps come as scripted input, the path a finger's take.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/hero_icon.h"
#include "battle/respawn.h"
#include "battle/ui_data.h"
#include "battle/ui_manager.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/input/input_script.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using namespace engine;
using game::HeroIcon;
using game::HeroUnit;
using game::UIData;
using game::UIManager;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Drives the hero icon row through binding, taps, selections, deaths and returns, and checks which
// hero, colour and visibility each icon ends up with. The fixture loads the scene, runs a frame
// and keeps pointers to the manager, icons and heroes. Most tests then call bind, whose callback
// records taps in clicks, and go on with tapIcon, kill or a raised OnUnitSelect before reading
// colours back from the UIImage. The UIDataAsset tests use no scene: they check which loaded
// colour set a world has in use, which depends on load order and on how long the shared pointers
// live.
const std::string kScene = ST_TEST_DATA "/hud/HudField.json";
// The colours of assets/data/ui/UIData.json.
constexpr float kRespawnTime = 1;  // seconds of game time
// Icon colours are compared with these exactly, and a UIDataAsset test checks them against the
// JSON, so a change to the asset needs the same change here.
constexpr Color kSelected{1, 0.85f, 0.3f, 1}, kRegular{1, 1, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// The colour is sampled inside the callback, which lets a test tell whether the manager was called
// before or after the row was recoloured. The defaulted comparison lets one EXPECT_EQ on a vector
// check number, order, hero and colour of the taps together.
struct Click {
    std::string hero;
    Color iconColourThen;  // the tapped icon's colour when the manager heard it
    friend bool operator==(const Click&, const Click&) = default;
};

struct HudTest : ::testing::Test {
    TestWorld t;
    // Bound to t's world, so t has to stay declared above it: members are initialised in
    // declaration order.
    World& world = *t.world;
    UIManager* ui = nullptr;
    std::vector<HeroIcon*> icons;
    Entity* hero1 = nullptr;
    Entity* hero2 = nullptr;
    std::vector<Click> clicks;

    // The manager and the three icons are dereferenced as soon as they are looked up, so the scene
    // must contain those names. Icons are pushed in name order, which makes a slot number both the
    // index into icons and the suffix of the name.
    HudTest() {
        world.scenes().loadNow(kScene);
        t.run(1);
        ui = world.findByName("UIManager")->getComponent<UIManager>();
        for (const char* name : {"HeroIcon 0", "HeroIcon 1", "HeroIcon 2"})
            icons.push_back(world.findByName(name)->getComponent<HeroIcon>());
        hero1 = world.findByName("Hero1");
        hero2 = world.findByName("Hero2");
    }

    // The battle manager's call; its callback notes who was tapped.
    void bind(std::vector<EntityRef> heroes, EntityRef selected) {
        // The colour is found through the hero, not through a slot fixed at binding time, so the
        // callback still reads the right icon after the heroes have swapped places.
        ui->SetHeroesIcons(heroes, [this](EntityRef hero) { clicks.push_back({hero->name(), colourOfIconOf(hero)}); },
                           selected);
    }
    Color colour(size_t slot) const { return icons[slot]->entity().getComponent<UIImage>()->color; }
    Color colourOfIconOf(EntityRef hero) const {
        // The first slot showing the hero wins. A hero on no icon gives a value-initialised Color
        // instead of a failure.
        for (size_t slot = 0; slot < icons.size(); ++slot)
            if (icons[slot]->getHero() == hero) return colour(slot);
        return {};
    }
    // Icons, 96 reference pixels wide, sit 58 above the bottom and 120 apart,
    // on the default 540 x 960 screen.
    void tapIcon(int slot) {
        // The script names absolute frames, so the tap is set for the first frame that the run
        // below plays.
        uint64_t frame = world.clock().frameCount() + 1;
        // Doubled braces are fmt's escape for the literal braces of the JSON. The y of 902 is 960
        // - 58, counted from the top of the screen.
        std::string line =
            fmt::format(R"({{"frame": {}, "pointer": "tap", "x": {}, "y": 902}})", frame, iconX(slot));
        Presentation::of(world).playScript(InputScript::parse(line, "tap"));
        t.run(3);
    }
    // 270 is the middle of the 540 wide screen, where slot 1 sits; slots 0 and 2 come out at 150
    // and 390.
    static int iconX(int slot) { return 270 + 120 * (slot - 1); }
    // Tests expect the hero inactive and its icon grey straight after this call with no frame run,
    // so the death has to be handled inside TakeDamage.
    static void kill(Entity& hero) { hero.getComponentInChildren<game::Health>()->TakeDamage(1000); }
    // What the respawn does, by hand: full health, then active again.
    static void bringBack(Entity& hero) {
        hero.getComponentInChildren<game::Health>()->ResetHealth();
        hero.setActive(true);
    }
};

}  // namespace

TEST_F(HudTest, TwoHeroesAndThreeIconsHideTheThird) {
    bind({hero1->ref(), hero2->ref()}, hero1->ref());
    EXPECT_TRUE(icons[0]->entity().activeInHierarchy());
    EXPECT_TRUE(icons[1]->entity().activeInHierarchy());
    EXPECT_FALSE(icons[2]->entity().activeInHierarchy());
    EXPECT_EQ(icons[0]->getHero(), hero1->ref());
    EXPECT_EQ(icons[1]->getHero(), hero2->ref());
    EXPECT_FALSE(icons[2]->getHero().exists());
    EXPECT_EQ(colour(0), kSelected);
    EXPECT_EQ(colour(1), kRegular);

    // This tap lands at x 390, where the third icon would stand if it were shown.
    tapIcon(2);
    EXPECT_TRUE(clicks.empty()) << "a hidden icon takes no taps";
}

TEST_F(HudTest, ATapReachesTheManagerBeforeTheRowIsRecoloured) {
    bind({hero1->ref(), hero2->ref()}, hero1->ref());
    tapIcon(1);
    // The recorded colour is still the regular one although the icon ends up selected, which shows
    // that the callback ran before the recolouring.
    EXPECT_EQ(clicks, (std::vector<Click>{{"Hero2", kRegular}}));
    EXPECT_EQ(colour(1), kSelected);
    EXPECT_EQ(colour(0), kRegular);

    tapIcon(0);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(colour(0), kSelected);
    EXPECT_EQ(colour(1), kRegular);
}

TEST_F(HudTest, ASelectionRaisedOnAHeroRecoloursTheRow) {
    bind({hero1->ref(), hero2->ref()}, {});
    EXPECT_EQ(colour(0), kRegular) << "nothing selected yet";
    // Raised on the hero directly, with no tap involved: the row has to follow the hero's own
    // event, whoever selects it.
    hero2->getComponent<HeroUnit>()->OnUnitSelect.raise(hero2->ref());
    EXPECT_EQ(colour(0), kRegular);
    EXPECT_EQ(colour(1), kSelected);
    EXPECT_TRUE(clicks.empty()) << "only taps reach the manager";
}

TEST_F(HudTest, ADeadHerosIconIsGreyAndIgnoresTapsUntilTheHeroReturns) {
    struct Way {
        const char* name;
        std::function<void()> bringHero2Back;
    };
    // The second way waits 1.1 s, a little past the respawn time, so the routine has finished when
    // the checks go on.
    const Way ways[] = {{"by hand", [&] { bringBack(*hero2); }},
                        {"through the respawn", [&] { t.runSeconds(kRespawnTime + 0.1); }}};
    bool respawning = false;
    // As in a battle, the respawn hears the death before the icon does.
    engine::Connection heardDeath = hero2->getComponentInChildren<game::Health>()->OnDeath.subscribe([&](EntityRef hero) {
        // The routine runs on the manager, not on the hero, which is inactive while the wait
        // lasts. The flag keeps it out of the rounds that bring the hero back by hand.
        if (respawning) ui->startRoutine(game::Respawn::DieAndRespawn(hero, kRespawnTime));
    });
    bind({hero1->ref(), hero2->ref()}, hero1->ref());
    for (const Way& way : ways) {
        // Compares addresses, so the loop has to take way by reference; a copy would match neither
        // entry and the respawn would not start.
        respawning = &way == &ways[1];
        // The second death catches an icon that follows its hero only once: it would pass the
        // first life and stay in the wrong colour in the second.
        for (int life = 1; life <= 2; ++life) {
            SCOPED_TRACE(fmt::format("{}, death {}", way.name, life));
            clicks.clear();
            kill(*hero2);
            ASSERT_FALSE(hero2->activeInHierarchy());
            EXPECT_EQ(colour(1), kGrey);
            tapIcon(1);
            EXPECT_TRUE(clicks.empty());
            EXPECT_EQ(colour(1), kGrey);

            hero1->getComponent<HeroUnit>()->OnUnitSelect.raise(hero1->ref());
            EXPECT_EQ(colour(0), kSelected);
            EXPECT_EQ(colour(1), kGrey) << "a selection leaves a dead hero grey";

            way.bringHero2Back();
            ASSERT_TRUE(hero2->activeInHierarchy());
            // By hand, no frame runs between the activation and this check, so the icon has to
            // react to the hero's return itself and not at a later update.
            EXPECT_EQ(colour(1), kRegular) << "a returning hero's icon is regular";
            tapIcon(1);
            EXPECT_EQ(clicks, (std::vector<Click>{{"Hero2", kRegular}}));
            EXPECT_EQ(colour(1), kSelected);
            tapIcon(0);  // back to the first hero for the next round
        }
    }
}

// Regression: binding the row a second time (the battle manager does so from
// its start hook and again when the set-up hands it the heroes) added a second
// click callback to each icon, and an icon kept listening to the death of the
// hero it showed before.
TEST_F(HudTest, BindingAgainReplacesTheEarlierBindingButKeepsOtherListeners) {
    bind({hero1->ref(), hero2->ref()}, hero1->ref());
    int tutorialHeard = 0;
    // Subscribed between the two bindings and on the icon's own event, so a second binding that
    // cleared all listeners would leave the count at 0.
    engine::Connection heardClick = icons[1]->ActiveOnClick.subscribe([&](EntityRef) { ++tutorialHeard; });

    // The heroes swap places: icon 0 now shows Hero2 and icon 1 shows Hero1. A callback left from
    // the first binding would put a second entry in clicks on the next tap.
    bind({hero2->ref(), hero1->ref()}, hero2->ref());
    EXPECT_EQ(colour(0), kSelected);
    tapIcon(0);
    EXPECT_EQ(clicks, (std::vector<Click>{{"Hero2", kSelected}})) << "one callback, the new hero";

    kill(*hero2);
    EXPECT_EQ(colour(0), kGrey);
    EXPECT_EQ(colour(1), kRegular) << "icon 1 no longer follows Hero2";
    tapIcon(1);
    // One tap on each icon since the start gives two in all; a doubled callback on icon 1 would
    // make it three.
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks.back().hero, "Hero1");
    EXPECT_EQ(tutorialHeard, 1) << "a listener of another component stays";
}

TEST_F(HudTest, IconsShowTheHerosPortraitAndAreDrawnInTheirColours) {
    TempDir dir;
    std::filesystem::path data = dir.write("Portrait.json", R"({"type": "HeroData", "_heroId": 40, "_maxHealth": 5,
        "_range": 3, "_heroImage": "art/blob.png"})");
    std::filesystem::path templ = dir.write(
        "Painted.json", fmt::format(R"({{"template": "templates/units/heroes/BaseUnit.json", "name": "Painted",
            "components": {{"HeroDataManage": {{"data": "{}"}}}}}})",
                                    data.string()));
    Entity& painted = instantiate(world, *t.assets.loadTemplate(templ.string()), {0, 0, 0}, 0);
    Presentation& presentation = Presentation::of(world);
    // Opened before the frame and the binding, so that there is a surface for the capture below to
    // read.
    presentation.openOffscreen();
    t.run(1);

    bind({painted.ref(), hero2->ref()}, painted.ref());
    UIImage* portrait = icons[0]->entity().childByName("Portrait")->getComponent<UIImage>();
    EXPECT_EQ(portrait->picture.path, "art/blob.png");
    // Gives the picture one selected, one grey and one hidden icon to tell apart.
    kill(*hero2);

    Image shot = presentation.capture();
    ASSERT_FALSE(shot.empty());
    // A frame pixel of each icon: 4 reference pixels inside its left edge.
    auto frameOf = [&](int slot) { return shot.at(iconX(slot) - 44, 902); };
    auto near = [](Rgba8 p, Color c) {
        // The margin absorbs rounding to 8 bits: 0.85 * 255 is 216.75, so 216 and 217 both pass.
        // Alpha is not compared.
        auto close = [](uint8_t v, float f) { return std::abs(v - f * 255) <= 1.5f; };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    };
    EXPECT_TRUE(near(frameOf(0), kSelected));
    EXPECT_TRUE(near(frameOf(1), kGrey));
    EXPECT_FALSE(near(frameOf(2), kRegular) || near(frameOf(2), kGrey)) << "the hidden icon is not drawn";
}

TEST_F(HudTest, WithoutAnAuthoredListTheManagerTakesTheTaggedIconsAndRegistersItsColours) {
    auto colours = std::static_pointer_cast<UIData>(t.assets.loadDataAsset("data/ui/UIData.json"));
    // Clears the colours in use first, so the check below passes only if the new manager registers
    // its own.
    UIData::setInstance(world, nullptr);
    auto manager = std::make_unique<UIManager>();
    // Set before the manager is added, because the checks follow addComponent with no frame in
    // between.
    manager->uiData = colours;
    UIManager& found = static_cast<UIManager&>(world.createEntity("AnotherRow").addComponent(std::move(manager)));
    EXPECT_EQ(UIData::instance(world), colours.get());
    // Built in slot order and compared as a vector, so the order of the icons found counts as
    // well.
    std::vector<EntityRef> expected;
    for (HeroIcon* icon : icons) expected.push_back(icon->entity().ref());
    EXPECT_EQ(found.heoresIcons, expected);
}

TEST(UIDataAsset, TheLastLoadedRegistersItselfAndFieldsLeftOutKeepTheirDefaults) {
    TestWorld t;
    TempDir dir;
    // Only one colour is given. The others must come from the defaults and not from the asset
    // loaded before: the selected colour is expected white, not kSelected.
    std::filesystem::path file = dir.write("Partial.json", R"({"type": "UIData", "_heroIconColor": [0, 0, 1, 1]})");
    auto shipped = std::static_pointer_cast<UIData>(t.assets.loadDataAsset("data/ui/UIData.json"));
    EXPECT_EQ(UIData::instance(*t.world), shipped.get());
    EXPECT_EQ(shipped->getSelectedHeroIconColor(), kSelected);
    EXPECT_EQ(shipped->getHeroIconColor(), kRegular);
    EXPECT_EQ(shipped->getHeroNotAvailableIconColor(), kGrey);

    auto partial = std::static_pointer_cast<UIData>(t.assets.loadDataAsset(file.string()));
    EXPECT_EQ(UIData::instance(*t.world), partial.get());
    EXPECT_EQ(partial->getHeroIconColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(partial->getSelectedHeroIconColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(partial->getHeroNotAvailableIconColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

// The one in use used to be a static that the second one's end emptied.
TEST(UIDataAsset, WhenTheNewestGoesTheOneLoadedBeforeItIsInUseAgainAndOtherWorldsKeepTheirs) {
    TestWorld t;
    World& world = *t.world;
    // Held to the end of the test, since the later checks expect this object to be back in use.
    auto first = std::static_pointer_cast<UIData>(t.assets.loadDataAsset("data/ui/UIData.json"));
    {
        TestWorld other;
        auto theirs = std::static_pointer_cast<UIData>(other.assets.loadDataAsset("data/ui/UIData.json"));
        EXPECT_EQ(UIData::instance(*other.world), theirs.get());
        EXPECT_EQ(UIData::instance(world), first.get()) << "a second world's colours stay its own";
    }
    EXPECT_EQ(UIData::instance(world), first.get());
    {
        // A loader of its own in an inner scope: at the closing brace both newer and the loader
        // go, which ends the newest colours while first lives on.
        Assets second(ST_ASSETS_DIR, t.registry);
        auto newer = second.loadDataAsset("data/ui/UIData.json");
        EXPECT_EQ(UIData::instance(world), newer.get()) << "the newest loaded is in use";
    }
    EXPECT_EQ(UIData::instance(world), first.get()) << "its end leaves the first one in use, not none";
}

TEST_F(HudTest, WithoutColoursAnIconKeepsItsColourAndSaysWhy) {
    bind({hero1->ref(), hero2->ref()}, hero1->ref());
    // Removed after the binding, so the icon already has its regular colour when the death asks
    // for a grey that cannot be looked up.
    UIData::setInstance(world, nullptr);
    LogCapture log;
    kill(*hero2);
    EXPECT_EQ(colour(1), kRegular);
    EXPECT_EQ(log.count(LogLevel::Error, "HeroIcon: no UIData registered for the icon colours"), 1u) << log.joined();
}
