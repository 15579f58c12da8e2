/*
 * Reads the language setting from the store, Auto when there is none, and matches it with the
 * system's locales and the languages the string tables offer to set the world's language.
 */
#include "progress/language_choice.h"

#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/strings.h"
#include "engine/presentation/system_locales.h"

namespace game {

std::string languageSetting(const engine::PrefsStore* store) {
    return store ? store->getString(kLanguageKey, kAutoLanguage) : kAutoLanguage;
}

void applyLanguage(engine::World& world, const std::string& setting) {
    engine::Strings* strings = engine::Strings::of(world);
    if (!strings) return;
    strings->setLanguage(engine::chooseLanguage(setting, engine::systemLocales(), strings->available()));
}

}  // namespace game
