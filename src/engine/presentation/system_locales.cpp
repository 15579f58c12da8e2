/*
 * Copies SDL's preferred locales into strings, adding the country only where SDL gives one.
 */
#include "engine/presentation/system_locales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> systemLocales() {
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    for (const SDL_Locale* l = list; l && l->language; ++l)
        locales.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    // SDL leaves freeing the list to its caller.
    SDL_free(list);
    return locales;
}

}  // namespace engine
