#pragma once
// The language the game speaks: the store's "language" ("auto", the default,
// follows the system's preferred languages; "en" and "es" choose one), with
// English where the system prefers none the game has.
#include <string>

namespace engine {
class PrefsStore;
class World;
}  // namespace engine

namespace game {

inline constexpr const char* kLanguageKey = "language";
inline constexpr const char* kAutoLanguage = "auto";

std::string languageSetting(const engine::PrefsStore* store);
// Makes the world's texts speak what `setting` chooses; shown at the next
// frame, code-made texts included.
void applyLanguage(engine::World& world, const std::string& setting);

}  // namespace game
