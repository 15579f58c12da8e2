/*
 * Compares a list read once with what Assets finds at each question, so the answers follow the
 * files as they land.
 */
#include "engine/data/arriving_files.h"

#include <fstream>

#include "engine/data/assets.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

const std::set<std::string, std::less<>>& ArrivingFiles::listed() {
    // Filled in before the read: without a list file the set stays empty and later calls don't
    // look for it again.
    if (!listed_) {
        listed_.emplace();
        std::ifstream in(assets_.fullPath(kListFile));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) listed_->insert(line);
    }
    return *listed_;
}

bool ArrivingFiles::stillArriving(std::string_view relative) {
    return listed().contains(relative) && !assets_.exists(relative);
}

std::size_t ArrivingFiles::stillArrivingCount() {
    std::size_t missing = 0;
    for (const std::string& file : listed())
        if (!assets_.exists(file)) ++missing;
    return missing;
}

float ArrivingFiles::shareIn() {
#ifdef __EMSCRIPTEN__
    // web/shell.html counts the bytes of the later package as they come.
    double share = EM_ASM_DOUBLE({ return Module['laterShare'] || 0; });
    // The page's count serves only while a file is missing; after that the share below comes to 1.
    if (stillArrivingCount() > 0) return static_cast<float>(share < 0 ? 0 : share > 1 ? 1 : share);
#endif
    const std::size_t total = listed().size();
    // With 4 files listed and 1 missing this gives 1 - 1/4 = 0.75; an empty list counts as
    // complete, avoiding 0/0.
    return total == 0 ? 1.0f : 1.0f - static_cast<float>(stillArrivingCount()) / static_cast<float>(total);
}

}  // namespace engine
