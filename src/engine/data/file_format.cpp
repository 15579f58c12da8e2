/*
 * Checks the optional format number of a parsed document and strips it; a document that is no
 * object or has no such key passes unchanged.
 */
#include "engine/data/file_format.h"

#include <nlohmann/json.hpp>

namespace engine {

void takeFileFormat(Json& document, const std::string& shown) {
    if (!document.is_object() || !document.contains("format")) return;
    const Json& format = document["format"];
    const std::string where = shown + ": /format: ";
    if (!format.is_number_integer() || format.get<int64_t>() < 1)
        throw LoadError(where + "expected a format number of 1 or more, got " + describeJson(format));
    if (format.get<int64_t>() > kCurrentFileFormat)
        throw LoadError(where + "format " + format.dump() + " is newer than this game reads (" +
                        std::to_string(kCurrentFileFormat) + "); update the game");
    // Comes last, since `format` refers into the document and dangles afterwards.
    document.erase("format");
}

}  // namespace engine
