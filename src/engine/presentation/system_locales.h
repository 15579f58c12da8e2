#pragma once
// The languages the player's system prefers, best first, as SDL reports them
// ("es_MX", "en"): the desktop's LANG and LANGUAGE, the browser's
// navigator.languages. Empty where the system says nothing.
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> systemLocales();

}  // namespace engine
