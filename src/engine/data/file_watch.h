#pragma once
// Tells which of a set of files changed on disk since it was last asked.
// Where the kernel tells (inotify on Linux) it listens on the files'
// folders, so that an editor that saves by writing a new file and renaming
// it over the old one is heard too; elsewhere it compares modification times
// each time it is asked. Never blocks: ask once a frame.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class FileWatchMethod {
    Kernel,  // inotify; the modification times where the system has none
    Times,   // modification times, compared at each question
};

class FileWatch {
public:
    explicit FileWatch(FileWatchMethod method = FileWatchMethod::Kernel);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches these files (full paths) from now on, instead of the ones before.
    void watch(const std::vector<std::string>& files);
    // The watched files written, replaced or removed since the last call, each once.
    std::vector<std::string> changed();

private:
    void watchFolders();
    std::vector<std::string> changedByKernel();
    std::vector<std::string> changedByTimes();

    std::vector<std::string> files_;
    int inotify_ = -1;                    // -1: the times are compared
    std::map<int, std::string> folders_;  // inotify watch -> folder as the files name it
    std::map<std::string, std::filesystem::file_time_type> stamps_;
};

}  // namespace engine
