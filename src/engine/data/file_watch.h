#pragma once
// Tells which of a set of files changed on disk since it was last asked.
// Linux hears the kernel (inotify, on the files' folders, so that an editor
// that saves by writing a new file and renaming it over the old one is seen
// too); elsewhere it compares modification times each time it is asked.
// Never blocks: ask once a frame.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches these files (full paths) from now on, instead of the ones before.
    void watch(const std::vector<std::string>& files);
    const std::vector<std::string>& watched() const { return files_; }
    // The watched files written, replaced or removed since the last call, each once.
    std::vector<std::string> changed();

private:
    std::vector<std::string> files_;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    int inotify_ = -1;
    std::map<int, std::string> folders_;  // watch descriptor -> folder as the files name it
#else
    std::map<std::string, std::filesystem::file_time_type> stamps_;
#endif
};

}  // namespace engine
