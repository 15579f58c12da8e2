#pragma once
// Files of the assets folder that come after the start: the browser build
// starts with the files its first screens need and fetches the rest once
// the first frame is drawn. The assets folder then holds "arriving.txt",
// one path (relative to the folder) per line, naming the files still to
// come; a file listed there is arriving until it exists. Without that list
// (the desktop build) every file is in from the start.
//
// A load that needs an arriving file fails with FilesArriving (a LoadError),
// and the scene manager holds the scene change until the files are in.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Assets;

class ArrivingFiles {
public:
    static constexpr const char* kListFile = "arriving.txt";

    explicit ArrivingFiles(const Assets& assets) : assets_(assets) {}

    // Listed and not there yet.
    bool stillArriving(std::string_view relative);
    // How many listed files are not there yet (0 without a list).
    std::size_t stillArrivingCount();
    // How much of the arriving files has been fetched, 0 to 1: the page's
    // own count of the bytes in the browser build, the share of the files
    // there elsewhere.
    float shareIn();

private:
    const std::set<std::string, std::less<>>& listed();

    const Assets& assets_;
    std::optional<std::set<std::string, std::less<>>> listed_;  // read at the first question
};

}  // namespace engine
