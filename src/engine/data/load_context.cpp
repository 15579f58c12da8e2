/*
 * Turns faults in authored JSON into exceptions that name the file and the place in it. The place
 * is path_, which Scope objects extend and shorten as a loader goes down and up the document;
 * pointer writes it out, and fail puts it before the fault.
 */
#include "engine/data/load_context.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/data/assets.h"

namespace engine {
namespace {

std::optional<std::string> firstUnknownKey(const Json& object, KnownKeys known) {
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) return key;
    return std::nullopt;
}

}  // namespace

// The path entities, 0, a/b becomes /entities/0/a~1b, so a slash inside a key is not taken for a
// new level.
std::string LoadContext::pointer() const {
    if (path_.empty()) return "/";
    std::string p;
    for (const std::string& key : path_) {
        p += '/';
        for (char c : key) {  // JSON pointer escapes
            if (c == '~')
                p += "~0";
            else if (c == '/')
                p += "~1";
            else
                p += c;
        }
    }
    return p;
}

void LoadContext::fail(std::string_view fault) const {
    throw LoadError(file_ + ": " + pointer() + ": " + std::string(fault));
}

void LoadContext::requireFile(const std::string& path) const {
    if (assets_.exists(path)) return;
    // FilesArriving is also a LoadError, so a caller that wants to try again must catch it first.
    if (assets_.arriving().stillArriving(path))
        throw FilesArriving(file_ + ": " + pointer() + ": '" + path + "' is still arriving");
    fail("missing file '" + path + "'");
}

void LoadContext::expected(std::string_view what, const Json& got) const {
    fail("expected " + std::string(what) + ", got " + describeJson(got));
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::null: return "null";
        default: {
            std::string text = value.dump();
            // A text of 41 characters or more is cut to 37 plus the dots, 40 in all.
            return text.size() > 40 ? text.substr(0, 37) + "..." : text;
        }
    }
}

void rejectUnknownKeys(const Json& object, KnownKeys known, LoadContext& ctx, std::string_view fault) {
    if (std::optional<std::string> key = firstUnknownKey(object, known)) {
        // The scope puts the unknown key into the reported path; fail builds its message before
        // unwinding takes the key off again.
        LoadContext::Scope at(ctx, *key);
        ctx.fail(fault);
    }
}

void rejectUnknownKeys(const Json& object, KnownKeys known, const std::string& where) {
    if (std::optional<std::string> key = firstUnknownKey(object, known))
        throw LoadError(where + ": unknown key '" + *key + "'");
}

}  // namespace engine
