/*
 * Looks texts up by key in a table per language and fills in their placeholders with fmt. A table
 * is read at its first use and then kept, so the cost and the faults of reading show up at a
 * lookup or in setLanguage(). text() finds the entry, picks a plural form and hands the pattern to
 * format(), which goes back through resolve() for arguments that are keys themselves. Lookups read
 * the shared current language and fall back on English; what goes wrong in them is logged once and
 * a readable text still comes back, while setLanguage() lets a LoadError through to its caller.
 */
#include "engine/data/strings.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/load_context.h"

namespace engine {

namespace {

constexpr std::string_view kFolder = "strings";
constexpr std::string_view kDecimalKey = "number.decimal";
constexpr std::string_view kCountArg = "count";

std::string lowered(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned because tolower is undefined for negative values, which bytes
    // beyond ASCII are where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "es-MX", "es_ES.UTF-8" and "ES" all speak "es".
std::string languageOf(std::string_view locale) { return lowered(locale.substr(0, locale.find_first_of("-_."))); }

bool contains(const std::vector<std::string>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// A lone "@" has no key after it and counts as ordinary text.
bool isTextKey(std::string_view text) { return text.size() > 1 && text.front() == '@'; }

std::string_view pluralForm(long long count) { return count == 1 ? "one" : "other"; }

std::string chooseLanguage(std::string_view setting, const std::vector<std::string>& locales,
                           const std::vector<std::string>& available, std::string_view fallback) {
    // The setting is compared exactly, so "ES" does not match a table "es"; only the locales are
    // lowered and cut first.
    if (contains(available, setting)) return std::string(setting);
    for (const std::string& locale : locales)
        if (contains(available, languageOf(locale))) return languageOf(locale);
    // Returned without a check that it is among the available ones.
    return std::string(fallback);
}

std::string decimalText(double value, std::string_view separator) {
    std::string text = fmt::format("{:.2f}", value);
    // Two decimals are always written for a finite value, so the point stops the trimming before
    // it reaches the whole part: 100 goes "100.00", "100.", "100".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    // A small negative such as -0.001 rounds to "-0.00" and would otherwise be shown with its
    // sign.
    if (text == "-0") return "0";
    if (size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

Strings::Strings(Assets& assets) : assets_(assets) {}

void Strings::install(World& world) { world.addOwnedSystem(std::make_unique<Strings>(world.assets())); }

Strings* Strings::of(World& world) { return world.system<Strings>(); }

std::vector<std::string> Strings::available() const {
    std::vector<std::string> codes;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& file : std::filesystem::directory_iterator(assets_.fullPath(kFolder), error))
        if (file.path().extension() == ".json") codes.push_back(file.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

void Strings::setLanguage(const std::string& code) {
    if (!contains(available(), code)) {
        reportOnce("Strings: no table for the language \"" + code + "\", keeping \"" + language_ + "\"");
        return;
    }
    table(code);  // a faulty table is refused here, where the caller can tell the player's store from the game's files
    // Set only after table() has returned, so a LoadError leaves the earlier language in use.
    language_ = code;
}

// Throws LoadError naming the file and the key of a value that is neither a
// text nor an object of texts.
const Strings::Table& Strings::table(const std::string& code) {
    // Map nodes stay where they are, so the tables and entries handed out remain valid while
    // further languages are added.
    if (auto it = tables_.find(code); it != tables_.end()) return it->second;
    std::string file = fmt::format("{}/{}.json", kFolder, code);
    Json json = assets_.readJson(file);
    LoadContext ctx(assets_.displayPath(file), assets_, assets_.registry());
    if (!json.is_object()) ctx.expected("an object of texts by key", json);
    Table table;
    for (const auto& [key, value] : json.items()) {
        LoadContext::Scope at(ctx, key);
        if (key == "format" && value.is_number()) continue;  // the file format's version, not a text
        // Forms left empty mark a plain text for text(), even when that text is empty.
        Entry& entry = table[key];
        if (value.is_string()) {
            entry.text = value.get<std::string>();
            continue;
        }
        // "other" is required because text() falls back on it with at(), which throws when it is
        // absent.
        if (!value.is_object() || !value.contains("other"))
            ctx.expected("a text or an object of plural forms with \"other\"", value);
        for (const auto& [form, text] : value.items()) {
            LoadContext::Scope inForm(ctx, form);
            if (!text.is_string()) ctx.expected("a text", text);
            entry.forms[form] = text.get<std::string>();
        }
    }
    // Stored only once wholly read: a faulty file leaves nothing behind and is read again at the
    // next lookup.
    return tables_[code] = std::move(table);
}

const Strings::Entry* Strings::find(std::string_view key) {
    for (const std::string& code : {language_, std::string("en")}) {
        try {
            const Table& t = table(code);
            if (auto it = t.find(key); it != t.end()) return &it->second;
        } catch (const LoadError& e) {
            // A faulty table of the current language does not end the search; English is still
            // tried.
            reportOnce(e.what());
        }
    }
    return nullptr;
}

// Ordinary text ignores the arguments, so braces in it are not taken for placeholders.
std::string Strings::resolve(const std::string& text, const TextArgs& args) {
    return isTextKey(text) ? this->text(std::string_view(text).substr(1), args) : text;
}

std::string Strings::resolveIn(const std::string& code, const std::string& text, const TextArgs& args) {
    // find() reads language_, so the swap also covers the decimal separator and arguments that are
    // keys.
    std::string spoken = std::exchange(language_, code);
    std::string out = resolve(text, args);
    language_ = std::move(spoken);
    return out;
}

std::string Strings::text(std::string_view key, const TextArgs& args) {
    const Entry* entry = find(key);
    if (!entry) {
        reportOnce(fmt::format("Strings: no text for the key \"{}\"", key));
        return std::string(key);
    }
    if (entry->forms.empty()) return format(key, entry->text, args);
    auto count = std::find_if(args.begin(), args.end(), [](const TextArg& a) { return a.name == kCountArg; });
    // Only a whole number picks a form; a count given as a decimal or a text gets "other".
    const long long* n = count == args.end() ? nullptr : std::get_if<long long>(&count->value);
    auto form = n ? entry->forms.find(pluralForm(*n)) : entry->forms.end();
    // With the forms "{count} coin" and "{count} coins", a count of 1 gives "1 coin" and 0 gives
    // "0 coins". A table without "one" uses "other" for 1 as well.
    return format(key, form != entry->forms.end() ? form->second : entry->forms.at("other"), args);
}

std::string Strings::format(std::string_view key, const std::string& pattern, const TextArgs& args) {
    if (args.empty() && pattern.find('{') == std::string::npos) return pattern;
    // Taken with find(), not text(), so a table without the key gives a point and logs nothing.
    const Entry* decimal = find(kDecimalKey);
    std::string separator = decimal ? decimal->text : ".";
    std::vector<std::string> shown;  // the store below refers to these
    // Room for every argument at once, so that no later push_back moves a string already handed to
    // the store.
    shown.reserve(args.size());
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const TextArg& arg : args) {
        if (const auto* whole = std::get_if<long long>(&arg.value)) {
            store.push_back(fmt::arg(arg.name.c_str(), *whole));
            continue;
        }
        const auto* words = std::get_if<std::string>(&arg.value);
        // A key such as "@unit.name" is replaced by its own text, looked up without arguments.
        // Decimals become text too (2.5 with "," reads "2,5"), so a numeric format such as {x:.1f}
        // on one is a format error.
        shown.push_back(words ? resolve(*words) : decimalText(std::get<double>(arg.value), separator));
        store.push_back(fmt::arg(arg.name.c_str(), shown.back()));
    }
    try {
        return fmt::vformat(pattern, store);
    } catch (const fmt::format_error& e) {
        reportOnce(
            fmt::format("Strings: the text of \"{}\" in \"{}\" cannot be formatted: {}", key, language_, e.what()));
        return pattern;
    }
}

void Strings::reportOnce(const std::string& line) {
    // The whole line is the key of the set, so a different fault under the same text key is still
    // logged.
    if (reported_.insert(line).second) logError(line);
}

}  // namespace engine
