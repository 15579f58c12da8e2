#include "engine/core/self_check.h"

#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

void failSelfCheck(const char* condition, const char* message, const char* file, int line) {
    std::string text = fmt::format("self-check failed: {} ({}) at {}:{}", message, condition, file, line);
    logError(text);
    // The log may go only to a file or a test's sink: the one who sees the
    // abort sees why.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
