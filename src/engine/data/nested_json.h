#pragma once
// JSON parsed with a cap on its nesting: nlohmann::json builds every level
// it reads, so a line of a million '[' would take gigabytes and seconds
// before it could be refused. Every file the game reads from outside (the
// store, input scripts, recordings) goes through this cap.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The store's format needs three levels, a recording's header five; this is
// far beyond any of them.
constexpr int kMaxJsonNesting = 16;

struct JsonTooDeep {};

// As J::parse, but throws JsonTooDeep once a value opens a level beyond
// kMaxJsonNesting, before it is built.
template <typename J>
J parseNestedJson(const std::string& text) {
    const typename J::parser_callback_t capNesting = [](int depth, typename J::parse_event_t, J&) {
        if (depth > kMaxJsonNesting) throw JsonTooDeep{};
        return true;
    };
    return J::parse(text, capNesting);
}

inline std::string tooDeepText() { return "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels"; }

}  // namespace engine
