// Texts fit their boxes on a phone's screen: in the menus' states as a player
// meets them, drawn offscreen at the pixels of the two phones the browser
// build is tried on (412 x 915 CSS pixels at 2.6, 390 x 844 at 3), every
// glyph of every text that shows lies inside the text's own rectangle and
// inside the inner part of the picture it is drawn on (a panel's or a
// button's frame is no place for a letter), in every language of the game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/data/strings.h"
#include "engine/presentation/presentation.h"
#include "engine/render/render_target.h"
#include "engine/render/text_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "objectives/end_game.h"
#include "objectives/sugar_manager.h"
#include "progress/menu_message.h"
#include "objectives/timer_countdown.h"
#include "progress/menu_screen.h"

using engine::ScreenRect;
using testing_support::MenuScreen;

namespace {

struct Phone {
    const char* name;
    int width, height;  // device pixels
};

const std::vector<Phone> kPhones{{"412 x 915 at 2.6", 1071, 2378}, {"390 x 844 at 3", 1170, 2532}};
const std::vector<std::string> kLanguages{"en", "es"};

// A screen of the phone speaking `language`.
void prepare(MenuScreen& screen, const Phone& phone, const std::string& language) {
    screen.presentation.openOffscreen(phone.width, phone.height);
    engine::Strings::of(screen.world)->setLanguage(language);
}

// The frame of the UI's pictures (panels, buttons, cards) lies within this
// share of their width and height on each side.
constexpr float kFrameShare = 0.05f;
// Sub-pixel placement of a picture: half a pixel either way.
constexpr float kSlack = 0.5f;

std::string pathOf(const engine::Entity& e) { return e.parent() ? pathOf(*e.parent()) + "/" + e.name() : e.name(); }

std::string describe(const ScreenRect& r) { return fmt::format("({:.0f}, {:.0f}) {:.0f} x {:.0f}", r.x, r.y, r.w, r.h); }

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

ScreenRect inset(const ScreenRect& r, float share) {
    return {r.x + r.w * share, r.y + r.h * share, r.w * (1 - 2 * share), r.h * (1 - 2 * share)};
}

class TextFit {
public:
    // A text cache of its own on the screen's renderer: the same pictures the
    // screen draws, measured.
    explicit TextFit(MenuScreen& screen)
        : screen_(screen), texts_(screen.presentation.target()->renderer(), screen.world.assets()) {}

    void check(const std::string& where) {
        SCOPED_TRACE(where);
        for (engine::UIText* text : screen_.world.findComponents<engine::UIText>()) {
            if (!shows(*text)) continue;
            auto at = text->placement(screen_.presentation.viewport(), nullptr);
            if (!at) continue;
            std::optional<ScreenRect> glyphs = text->glyphBounds(texts_, *at);
            if (!glyphs) continue;
            std::string name = fmt::format("{} \"{}\"", pathOf(text->entity()), text->shownText());
            if (!inside(*glyphs, at->rect))
                ADD_FAILURE() << where << ": " << name << ": glyphs at " << describe(*glyphs)
                              << " leave the text's rectangle " << describe(at->rect);
            if (const engine::UIImage* under = pictureUnder(*text)) {
                ScreenRect frameInside = inset(under->placement(screen_.presentation.viewport(), nullptr)->rect, kFrameShare);
                if (!inside(*glyphs, frameInside))
                    ADD_FAILURE() << where << ": " << name << ": glyphs at " << describe(*glyphs) << " reach into the frame of "
                                  << pathOf(under->entity()) << " (inside it: " << describe(frameInside) << ")";
            }
        }
        texts_.endFrame();
    }

private:
    static bool shows(const engine::UIText& text) {
        return text.enabled() && text.entity().activeInHierarchy() && text.canvas() && text.color.a > 0 &&
               !text.shownText().empty();
    }

    // The nearest picture the text is drawn on: on its own entity or on one
    // above it, up to its canvas; a full-screen backdrop has no frame.
    static const engine::UIImage* pictureUnder(const engine::UIText& text) {
        for (const engine::Entity* e = &text.entity(); e; e = e->parent()) {
            auto* image = e->getComponent<engine::UIImage>();
            if (image && image->enabled() && image->picture && image->color.a > 0 && !fillsTheField(*image)) return image;
            if (e->getComponent<engine::Canvas>()) break;
        }
        return nullptr;
    }

    static bool fillsTheField(const engine::UIImage& image) {
        return image.size.x >= engine::Presentation::kDefaultWidth && image.size.y >= engine::Presentation::kDefaultHeight;
    }

    MenuScreen& screen_;
    engine::TextCache texts_;
};

struct Store {
    const char* name;
    std::map<std::string, int> values;
    std::map<std::string, float> amounts;  // the experience is kept as floats
};

void setStore(MenuScreen& screen, const Store& store) {
    for (const auto& [key, value] : store.values) screen.t.prefs.setInt(key, value);
    for (const auto& [key, amount] : store.amounts) screen.t.prefs.setFloat(key, amount);
}

// A first run, a player with every hero owned, at the top of the levels and
// rich, and one with three heroes still to buy.
const std::vector<Store> kStores{
    {"a first run", {}, {}},
    {"every hero owned, long numbers",
     {{"Hero_3_Level", 1}, {"Hero_4_Level", 1}, {"Hero_5_Level", 1}, {"xpLevel", 99}, {"coins", 999999},
      {"isToLevel", 1}},
     {{"currentXP", 12500}, {"xpToNextLevel", 25000}}},
    {"three heroes to buy", {{"xpLevel", 20}, {"coins", 5000}}, {}},
};

}  // namespace

TEST(TextFit, EveryMenuTextStaysInsideItsBoxOnBothPhonesInEveryLanguage) {
    for (const std::string& language : kLanguages) {
        for (const Phone& phone : kPhones) {
            for (const Store& store : kStores) {
                MenuScreen screen;
                prepare(screen, phone, language);
                setStore(screen, store);
                TextFit fit(screen);
                std::string where = fmt::format("{}, {} ({})", language, phone.name, store.name);
                screen.open("HomeMenu");
                fit.check(where + ", HomeMenu");
                screen.tap("Menu/SettingsButton");
                fit.check(where + ", HomeMenu, settings open");
                screen.tap("Settings/ResetButton");
                fit.check(where + ", HomeMenu, the reset's confirmation open");
                screen.open("ChooseHeroes");
                fit.check(where + ", ChooseHeroes");
                for (int id = 0; id < 6; ++id) {
                    std::string card = fmt::format("Screen/Card{}", id);
                    screen.tap(card + "/Portrait");
                    fit.check(fmt::format("{}, ChooseHeroes, the menu of Card{} open", where, id));
                    screen.tap(card + "/Portrait");
                }
                screen.world.findComponent<game::MenuMessage>()->show("@card.not_enough_coins");
                fit.check(where + ", ChooseHeroes, a card's answer to a tap it cannot do");
                screen.open("HomeMenu");
                screen.tap("Menu/Level10");
                fit.check(where + ", HomeMenu, what opens a locked level");
            }
        }
    }
}

TEST(TextFit, TheOpeningTutorialsAndBattleTextsStayInsideTheirBoxesOnBothPhonesInEveryLanguage) {
    for (const std::string& language : kLanguages) {
        for (const Phone& phone : kPhones) {
            const std::string where = fmt::format("{}, {}", language, phone.name);
            for (const char* scene : {"OpeningScene", "TutorialHomeMenu", "TutorialChooseHeroes"}) {
                MenuScreen screen;
                prepare(screen, phone, language);
                TextFit fit(screen);
                screen.open(scene);
                screen.t.runSeconds(1.5);
                fit.check(fmt::format("{}, {}", where, scene));
            }
            // Every step of a tutorial battle shows its explanation on the same
            // panel: the first step of each, and each step's text written there.
            for (const char* scene : {"Tutorial1.1", "Tutorial2", "Tutorial3.1"}) {
                MenuScreen screen;
                prepare(screen, phone, language);
                TextFit fit(screen);
                screen.world.scenes().loadNow(scene);
                screen.t.runSeconds(1.5);
                fit.check(fmt::format("{}, {}", where, scene));
            }
            const Store firstBattle{"a first battle", {{"player1", 0}, {"player2", 1}, {"player3", 2}}, {}};
            MenuScreen screen;
            prepare(screen, phone, language);
            setStore(screen, firstBattle);
            TextFit fit(screen);
            screen.world.scenes().loadNow("Level1");
            screen.t.runSeconds(1);
            fit.check(where + ", Level1 counting down");
            screen.t.runSeconds(2.5);  // the rest of the start countdown
            fit.check(where + ", Level1 under way");
            screen.t.runSeconds(1.5);
            ASSERT_TRUE(screen.shown("SweetsHint/Bubble")) << where << ": the first play's hint is not up";
            fit.check(where + ", Level1, the first play's hint");
            screen.tap("PauseMenu/PauseButton");
            fit.check(where + ", Level1 paused");
            screen.tap("PauseMenu/Menu/SettingsButton");
            fit.check(where + ", Level1 paused, settings open");
            for (int score : {100, -100}) {
                MenuScreen ended;
                prepare(ended, phone, language);
                setStore(ended, firstBattle);
                TextFit endFit(ended);
                ended.world.scenes().loadNow("Level1");
                ended.t.runSeconds(3.5);
                ended.world.findComponent<game::SugarManager>()->OnScoreChange.raise(score);
                ended.world.findComponent<game::TimerCountdown>()->secondsLeft = 0;
                ended.t.runSeconds(2);
                const game::EndGame* end = game::EndGame::findIn(ended.world);
                ASSERT_TRUE(end && end->outcome() != game::MatchOutcome::None)
                    << where << ": no end panel at " << score;
                endFit.check(fmt::format("{}, Level1 ended at {}", where, score));
            }
        }
    }
}

// A locked level's padlock sits on its button's corner: the level's number
// stays readable beside it ("10" is the widest), on both phones and in the
// desktop window.
TEST(TextFit, NoPadlockCoversTheNumberOfItsLevel) {
    std::vector<Phone> screens = kPhones;
    screens.push_back({"the desktop window", engine::Presentation::kDefaultWidth, engine::Presentation::kDefaultHeight});
    for (const Phone& phone : screens) {
        SCOPED_TRACE(phone.name);
        MenuScreen screen;
        screen.presentation.openOffscreen(phone.width, phone.height);
        engine::TextCache texts(screen.presentation.target()->renderer(), screen.world.assets());
        screen.open("HomeMenu");  // a first run: every level but the first locked
        const engine::ScreenRect& viewport = screen.presentation.viewport();
        for (int level = 2; level <= 10; ++level) {
            std::string button = fmt::format("Menu/Level{}", level);
            ASSERT_TRUE(screen.shown(button + "/Padlock")) << button;
            auto number = screen.at(button).getComponent<engine::UIText>()->placement(viewport, nullptr);
            auto lock = screen.at(button + "/Padlock").getComponent<engine::UIImage>()->placement(viewport, nullptr);
            ASSERT_TRUE(number && lock) << button;
            std::optional<ScreenRect> glyphs = screen.at(button).getComponent<engine::UIText>()->glyphBounds(texts, *number);
            ASSERT_TRUE(glyphs) << button;
            const ScreenRect& l = lock->rect;
            bool apart = l.x >= glyphs->x + glyphs->w || glyphs->x >= l.x + l.w || l.y >= glyphs->y + glyphs->h ||
                         glyphs->y >= l.y + l.h;
            EXPECT_TRUE(apart) << button << ": the padlock at " << describe(l) << " covers the number's glyphs at "
                               << describe(*glyphs);
        }
        texts.endFrame();
    }
}
