// The string tables: a text looked up by key in the language chosen, its
// placeholders filled, its plural form and decimal separator the language's,
// faults of a table reported with the file and the key, and the language
// chosen from the setting and the system's preferred languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/load_context.h"
#include "engine/data/registry.h"
#include "engine/data/strings.h"
#include "support/test_world.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Strings;
using testing_support::TempDir;

namespace {

// Two small tables of their own: the fixture names what each case shows.
struct TwoTables {
    // The members below are built before this body runs, so the Strings object exists before
    // either table is on disk. The tables must therefore be read on later use, which also lets a
    // test replace es.json before it chooses Spanish.
    TwoTables() {
        dir.write("strings/en.json", R"({"format": 1, "number.decimal": ".", "menu.play": "Play",
            "card.level": "Level {level}", "hud.speed": "{value}x",
            "coins": {"one": "{count} coin", "other": "{count} coins"},
            "seconds": {"one": "{count} second", "other": "{count} seconds"},
            "levels": {"one": "{count} level", "other": "{count} levels"},
            "hero.knight": "Candy Knight", "hint.hero": "This is your {hero}.", "only.english": "Only English"})");
        // The Spanish table has no "only.english", which gives the fallback to English something
        // to show. Its "number.decimal" is a comma, so a number shows which table formatted it.
        dir.write("strings/es.json", R"({"number.decimal": ",", "menu.play": "Jugar",
            "card.level": "Nivel {level}", "hud.speed": "{value}x",
            "coins": {"one": "{count} moneda", "other": "{count} monedas"},
            "seconds": {"one": "{count} segundo", "other": "{count} segundos"},
            "levels": {"one": "{count} nivel", "other": "{count} niveles"},
            "hero.knight": "Caballero Caramelo", "hint.hero": "Este es tu {hero}."})");
    }
    // The order of these four matters: the assets take the directory's path and the registry, and
    // the strings take the assets. Members are destroyed in reverse, so each outlives what was
    // built on it.
    TempDir dir;
    engine::Registry registry;
    engine::Assets assets{dir.path().string(), registry};
    Strings strings{assets};
};

}  // namespace

TEST(Strings, AKeyReadsInTheLanguageChosenAndATextWrittenOutAsItIs) {
    TwoTables t;
    EXPECT_EQ(t.strings.available(), (std::vector<std::string>{"en", "es"}));
    EXPECT_EQ(t.strings.resolve("@menu.play"), "Play") << "English until told otherwise";
    t.strings.setLanguage("es");
    // A leading "@" marks a key, in the text and in a text argument alike. For "@hud.speed" with
    // 1.5 the Spanish template "{value}x" gets the number with its comma, "1,5x"; 2.0 loses its
    // empty decimals and gives "2x".
    const struct {
        const char* text;
        engine::TextArgs args;
        const char* shown;
    } cases[] = {
        {"@menu.play", {}, "Jugar"},
        {"@card.level", {{"level", 3}}, "Nivel 3"},
        {"@hint.hero", {{"hero", "@hero.knight"}}, "Este es tu Caballero Caramelo."},  // a key as an argument
        {"@hud.speed", {{"value", 1.5f}}, "1,5x"},
        {"@hud.speed", {{"value", 2.0}}, "2x"},
        {"+10", {}, "+10"},
        {"@", {}, "@"},                                     // no key in it
        {"@only.english", {}, "Only English"},              // a table without the key falls back to English
    };
    for (const auto& c : cases) EXPECT_EQ(t.strings.resolve(c.text, c.args), c.shown) << c.text;
    // Spanish is still the language chosen here, so an English result can only come from the
    // language named in the call.
    EXPECT_EQ(t.strings.resolveIn("en", "@card.level", {{"level", 3}}), "Level 3") << "the log's language";
    EXPECT_EQ(t.strings.language(), "es") << "resolveIn leaves the language spoken";
}

TEST(Strings, CountsTakeTheirPluralFormInBothLanguages) {
    TwoTables t;
    // Only a count of exactly 1 takes "one"; 0 and -1 take "other". The Spanish 21 guards against
    // a rule that looks at the last digit: it must read "21 segundos", though it ends in 1.
    const struct {
        const char *language, *key;
        int count;
        const char* shown;
    } cases[] = {
        {"en", "coins", 1, "1 coin"},        {"en", "coins", 2, "2 coins"},       {"en", "coins", 0, "0 coins"},
        {"en", "seconds", 1, "1 second"},    {"en", "seconds", 45, "45 seconds"}, {"en", "levels", 10, "10 levels"},
        {"es", "coins", 1, "1 moneda"},      {"es", "coins", 2, "2 monedas"},     {"es", "coins", 0, "0 monedas"},
        {"es", "seconds", 1, "1 segundo"},   {"es", "seconds", 21, "21 segundos"},
        {"es", "levels", 1, "1 nivel"},      {"es", "levels", 3, "3 niveles"},
        {"es", "coins", 1500, "1500 monedas"},  // the game writes no thousands separators
        {"en", "coins", -1, "-1 coins"},
    };
    for (const auto& c : cases) {
        // The rows mix languages, so each sets its own. The key goes to text() bare, without the
        // "@" that resolve() looks for.
        t.strings.setLanguage(c.language);
        EXPECT_EQ(t.strings.text(c.key, {{"count", c.count}}), c.shown) << c.language << " " << c.key << " " << c.count;
    }
    // The last row of the table left the language at English, and the text expected here relies on
    // it; a Spanish row added at the end would change the result.
    EXPECT_EQ(t.strings.text("coins"), "{count} coins") << "without a count: the other form, unformatted";
}

TEST(Strings, DecimalsKeepTwoPlacesAtMostWithTheLanguagesSeparator) {
    // Rounding comes first, then trailing zeros go: 3.3999999 becomes 3.40 and shows as "3.4", and
    // 3.0 shows as "3". A value that rounds to zero drops its sign as well, so -0.001 is "0" while
    // -0.25 stays "-0,25".
    const struct {
        double value;
        const char *separator, *shown;
    } cases[] = {{3.3999999, ".", "3.4"}, {3.3999999, ",", "3,4"}, {2.25, ",", "2,25"}, {3.0, ",", "3"},
                 {-0.001, ",", "0"},      {1500, ",", "1500"},     {-0.25, ",", "-0,25"}};
    for (const auto& c : cases) EXPECT_EQ(engine::decimalText(c.value, c.separator), c.shown) << c.value;
}

TEST(Strings, AMissingKeyOrArgumentShowsSomethingAndSaysWhy) {
    TwoTables t;
    LogCapture log;
    t.strings.setLanguage("es");
    // The key is in neither table, so the English fallback finds nothing either and the key itself
    // is shown, without its "@".
    EXPECT_EQ(t.strings.resolve("@menu.nothing"), "menu.nothing");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Strings: no text for the key \"menu.nothing\"")) << log.joined();
    // The text exists but its argument was not given: it is shown with the placeholder left in,
    // and the error names key and language.
    EXPECT_EQ(t.strings.resolve("@card.level"), "Nivel {level}");
    EXPECT_NE(log.joined().find("Strings: the text of \"card.level\" in \"es\" cannot be formatted"), std::string::npos)
        << log.joined();
    t.strings.setLanguage("fr");
    EXPECT_EQ(t.strings.language(), "es");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Strings: no table for the language \"fr\", keeping \"es\""))
        << log.joined();
}

TEST(Strings, AFaultyTableIsRefusedNamingItsFileAndKey) {
    // A fault inside the table starts with the path to the entry, as in "/coins/one". The last two
    // rows fail as a whole and have no key to name: an array is valid JSON but no object of texts,
    // and the other lacks its closing brace.
    const struct {
        const char *table, *fault;
    } cases[] = {
        {R"({"menu.play": 3})", "/menu.play: expected a text or an object of plural forms"},
        {R"({"coins": {"one": "{count} coin"}})", "/coins: expected a text or an object of plural forms with \"other\""},
        {R"({"coins": {"one": 1, "other": "{count} coins"}})", "/coins/one: expected a text"},
        {R"(["Play"])", "expected an object of texts by key"},
        {R"({"menu.play": "Play")", "invalid JSON"},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh fixture, so no table read for an earlier row is left over when
        // es.json is overwritten.
        TwoTables t;
        t.dir.write("strings/es.json", c.table);
        try {
            t.strings.setLanguage("es");
            ADD_FAILURE() << c.table << ": accepted";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("strings/es.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
        // The refused table must leave the language as it was: the error has to come before the
        // switch, not halfway through it.
        EXPECT_EQ(t.strings.language(), "en") << c.table;
    }
}

TEST(Strings, TheLanguageFollowsTheSettingThenTheSystemThenEnglish) {
    const std::vector<std::string> available{"en", "es"};
    // A locale counts by its language part, whatever the separator, case or encoding: "es_MX",
    // "es-MX" and "ES" all give "es". With "de" as the setting, which is not available, the choice
    // goes on to the locales, where "es_AR" gives "es".
    const struct {
        const char* setting;
        std::vector<std::string> locales;
        const char* chosen;
    } cases[] = {
        {"auto", {"es_MX"}, "es"},
        {"auto", {"es-MX"}, "es"},
        {"auto", {"es_ES.UTF-8"}, "es"},
        {"auto", {"ES"}, "es"},
        {"auto", {"fr"}, "en"},
        {"auto", {"fr_FR", "es_ES"}, "es"},  // the first preferred language the game has
        {"auto", {"en_GB", "es_ES"}, "en"},
        {"auto", {}, "en"},
        {"auto", {"C"}, "en"},
        {"en", {"es_ES"}, "en"},             // the setting overrides the system
        {"es", {"fr"}, "es"},
        {"de", {"es_AR"}, "es"},             // a setting the game cannot speak is as auto
        {"", {}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::chooseLanguage(c.setting, c.locales, available), c.chosen)
            << "setting \"" << c.setting << "\", " << c.locales.size() << " locales";
}
