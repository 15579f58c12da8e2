// The game in the language chosen: whole scenes of assets/ read their texts
// from the Spanish table, code-made texts included (counts, the hero card's
// level, decimals with a comma, the locked level's answer), and the settings
// panel's control changes the language at once and keeps it in the store.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "engine/data/strings.h"
#include "engine/presentation/system_locales.h"
#include "objectives/sugar_manager.h"
#include "objectives/timer_countdown.h"
#include "progress/language_choice.h"
#include "progress/menu_screen.h"

using testing_support::MenuScreen;

namespace {

// Stores the setting first and applies what languageSetting reads back, so a test goes through the
// same store key that the settings control writes. Building a MenuScreen opens no scene, so a call
// right after it has the language in place before the first scene loads.
void speak(MenuScreen& screen, const std::string& setting) {
    screen.t.prefs.setString(game::kLanguageKey, setting);
    game::applyLanguage(screen.world, game::languageSetting(&screen.t.prefs));
}

// The path is one that MenuScreen::at understands, and the text is compared whole with the label
// found from that entity, so a path may name a button and mean its caption.
struct Shown {
    const char *path, *text;
};

// Checks with EXPECT, so one wrong text does not hide those after it, and adds the path because
// all rows fail on the same line. A path that leads to no entity makes at() throw instead.
void expectTexts(const MenuScreen& screen, std::initializer_list<Shown> texts) {
    for (const Shown& s : texts) EXPECT_EQ(screen.text(s.path), s.text) << s.path;
}

}  // namespace

TEST(Language, TheHomeMenuAndTheCollectionSpeakSpanish) {
    MenuScreen screen;
    speak(screen, "es");
    screen.t.prefs.setFloat("currentXP", 12.5f);
    screen.open("HomeMenu");
    expectTexts(screen, {{"Menu/PlayButton", "Jugar"},
                         {"Menu/HeroesButton", "Héroes"},
                         {"Menu/ChooseALevel", "Elige un nivel"},
                         {"Menu/Board/Coins/Caption", "Monedas"},
                         {"Menu/Board/Experience/Value", "12,5/3000"}});
    // Level 3 is locked because level 2 is not won. The answer takes the place of "Elige un nivel"
    // on the same entity.
    screen.tap("Menu/Level3");
    expectTexts(screen, {{"Menu/ChooseALevel", "Antes gana el nivel 2"}});

    screen.open("ChooseHeroes");
    expectTexts(screen, {{"Screen/BackButton", "Volver"},
                         {"Screen/Card0/NameTag/Text", "Caballero Caramelo"},
                         {"Screen/Card0/LevelDisplay", "Nivel 1"},
                         {"Screen/Bar/Experience/Value", "12,5/3000"}});
}

TEST(Language, ABattlesHudPauseMenuAndEndPanelSpeakSpanish) {
    MenuScreen screen;
    speak(screen, "es");
    screen.t.prefs.setInt("player1", 0);
    screen.t.prefs.setInt("player2", 1);
    screen.t.prefs.setInt("player3", 2);
    screen.world.scenes().loadNow("Level1");
    // One second is still inside the three-second start countdown, whose own text is read here.
    screen.t.runSeconds(1);
    expectTexts(screen, {{"StartCountdown", "¡Prepárate!"}, {"UIManager/PointsMeter/Label", "Puntos"}});
    // Makes 3.5 seconds in all, past the countdown, whose overlay would take the tap meant for the
    // pause button.
    screen.t.runSeconds(2.5);
    screen.tap("PauseMenu/PauseButton");
    expectTexts(screen, {{"PauseMenu/Menu/Title", "Pausa"},
                         {"PauseMenu/Menu/ResumeButton", "Seguir"},
                         {"PauseMenu/Menu/SettingsButton", "Ajustes"}});
    // The open menu holds the time scale at 0, so the match could not come to its end without
    // resuming.
    screen.tap("PauseMenu/Menu/ResumeButton");

    // A score of 100 and a countdown at zero bring the won end within the next two seconds,
    // without playing the match out.
    screen.world.findComponent<game::SugarManager>()->OnScoreChange.raise(100);
    screen.world.findComponent<game::TimerCountdown>()->secondsLeft = 0;
    screen.t.runSeconds(2);
    expectTexts(screen, {{"EndPanel/Content/WonTitle", "¡Victoria!"},
                         {"EndPanel/Content/WonMes", "El azúcar es tuyo"},
                         {"EndPanel/Content/YouGotCoin", "Monedas"},
                         {"EndPanel/Content/MenuButton", "Menú"}});
}

TEST(Language, TheSettingsControlGoesFromAutoThroughEachLanguageAndSpeaksItAtOnce) {
    MenuScreen screen;  // a fresh store: "auto", the system's language
    // What "auto" means depends on the machine running the test, so the expected language is
    // worked out from the same system locales.
    const bool systemSpanish = engine::chooseLanguage("auto", engine::systemLocales(), {"en", "es"}) == "es";
    game::applyLanguage(screen.world, game::languageSetting(&screen.t.prefs));
    screen.open("HomeMenu");
    screen.tap("Menu/SettingsButton");
    expectTexts(screen, {{"Settings/LanguageButton", systemSpanish ? "Idioma: Automático" : "Language: Auto"}});

    // Each tap goes one step on: auto, en, es and auto again. The play button belongs to the home
    // menu that was loaded before the tap, so its new caption shows that texts already on screen
    // change without loading the scene again.
    screen.tap("Settings/LanguageButton");
    EXPECT_EQ(screen.t.prefs.getString(game::kLanguageKey), "en");
    expectTexts(screen, {{"Settings/LanguageButton", "Language: English"}, {"Menu/PlayButton", "Play"}});

    screen.tap("Settings/LanguageButton");
    EXPECT_EQ(screen.t.prefs.getString(game::kLanguageKey), "es");
    expectTexts(screen, {{"Settings/LanguageButton", "Idioma: Español"},
                         {"Settings/MusicText", "Música 100 %"},
                         {"Menu/PlayButton", "Jugar"},
                         {"Menu/Board/Coins/Caption", "Monedas"}});

    screen.tap("Settings/LanguageButton");
    EXPECT_EQ(screen.t.prefs.getString(game::kLanguageKey), "auto");
    expectTexts(screen, {{"Settings/LanguageButton", systemSpanish ? "Idioma: Automático" : "Language: Auto"}});
}
