/*
 * Steps the language setting through a list rebuilt at each tap. The current place is read back
 * from the store and not kept in a member, and the label is written at start and after each
 * change.
 */
#include "progress/language_setting.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/strings.h"
#include "progress/language_choice.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<LanguageSetting> LanguageSetting::fields{
    engine::field("label", &LanguageSetting::label),
    engine::operation("NextLanguage", &LanguageSetting::NextLanguage),
};

void LanguageSetting::onStart() { showChoice(languageSetting(world().prefs())); }

void LanguageSetting::NextLanguage() {
    engine::Strings* strings = engine::Strings::of(world());
    std::vector<std::string> choices{kAutoLanguage};
    if (strings) {
        const std::vector<std::string> languages = strings->available();
        choices.insert(choices.end(), languages.begin(), languages.end());
    }
    // The browser's standard library has no ranges algorithms.
    auto now = std::find(choices.begin(), choices.end(), languageSetting(world().prefs()));
    // Wraps to Auto after the last choice, and also when the stored setting is not in the list.
    // With the choices auto, en, es, a tap on auto gives en and a tap on es gives auto.
    const std::string& next = now == choices.end() || now + 1 == choices.end() ? choices.front() : *(now + 1);
    // Without a store the choice still takes effect, but the next tap starts from Auto again.
    if (engine::PrefsStore* store = world().prefs()) store->setString(kLanguageKey, next);
    applyLanguage(world(), next);
    showChoice(next);
}

// Each language named in its own words, Auto in the language spoken.
void LanguageSetting::showChoice(const std::string& setting) {
    std::string name = setting == kAutoLanguage ? "@settings.language_auto" : "@language." + setting;
    menu_ui::setText(label, "@settings.language", {{"language", name}});
}

}  // namespace game
