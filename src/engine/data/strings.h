#pragma once
// The words a player reads, in the language chosen: one table a language in
// assets/strings/<code>.json ("en.json", "es.json"), each a flat object of
// keys. A value is a text, or, for a text that counts something, an object
// of its plural forms ("one", "other") picked by the argument "count".
// Placeholders are fmt's named fields ("{count} coins"); a whole number
// argument is written as it is, a decimal one with at most two decimals and
// the table's "number.decimal" separator.
//
// A text value of a scene ("@menu.play") names a key; any other text is
// shown as written (numbers, "+10"). A missing key or argument is logged
// once and shows the key or the unformatted text, never nothing.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Assets;

struct TextArg {
    std::string name;
    std::variant<long long, double, std::string> value;
    TextArg(std::string n, int v) : name(std::move(n)), value(static_cast<long long>(v)) {}
    TextArg(std::string n, long long v) : name(std::move(n)), value(v) {}
    TextArg(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    TextArg(std::string n, double v) : name(std::move(n)), value(v) {}
    TextArg(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    TextArg(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};
using TextArgs = std::vector<TextArg>;

// A text value ("@key" or as written) with the arguments of its placeholders.
struct Phrase {
    std::string text;
    TextArgs args;
};

// "@menu.play" names the key "menu.play".
bool isTextKey(std::string_view text);

// The plural form of a count: both languages of the game say "1 coin",
// "0 coins", "2 coins".
std::string_view pluralForm(long long count);

// The language to play in: `setting` when it names one of `available`,
// otherwise ("auto") the first of the system's `locales` ("es-MX", "es_ES",
// "fr") whose language is available, otherwise `fallback`.
std::string chooseLanguage(std::string_view setting, const std::vector<std::string>& locales,
                           const std::vector<std::string>& available, std::string_view fallback = "en");

// A decimal as a player reads it: at most two decimals, trailing zeros
// dropped (3.3999999 reads 3.4, 3.0 reads 3), `separator` between the whole
// part and the decimals.
std::string decimalText(double value, std::string_view separator = ".");

class Strings : public EngineSystem {
public:
    explicit Strings(Assets& assets);
    static void install(World& world);
    // None in a world without one: texts are then shown as written.
    static Strings* of(World& world);

    // The codes of assets/strings/*.json, sorted.
    std::vector<std::string> available() const;
    const std::string& language() const { return language_; }
    // An unknown code keeps the language (and says so in the log).
    void setLanguage(const std::string& code);

    // A text value as the player reads it: a key looked up and formatted,
    // anything else as written.
    std::string resolve(const std::string& text, const TextArgs& args = {});
    std::string text(std::string_view key, const TextArgs& args = {});
    // The same in the language `code` (the log's lines keep to English).
    std::string resolveIn(const std::string& code, const std::string& text, const TextArgs& args = {});

private:
    // A key's text, or its plural forms by name.
    struct Entry {
        std::string text;
        std::map<std::string, std::string, std::less<>> forms;
    };
    using Table = std::map<std::string, Entry, std::less<>>;
    const Table& table(const std::string& code);
    const Entry* find(std::string_view key);
    std::string format(std::string_view key, const std::string& pattern, const TextArgs& args);
    void reportOnce(const std::string& line);

    Assets& assets_;
    std::string language_ = "en";
    std::map<std::string, Table, std::less<>> tables_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
