#pragma once
// The game's executable run as a child process that a test can signal at any
// moment, without a shell in between; the tests and the benchmarks start it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace play {

class GameProcess {
public:
    // Starts the binary with `args`, its output into `outputFile`, on the
    // offscreen video and dummy audio drivers.
    GameProcess(const std::vector<std::string>& args, const std::string& outputFile);
    // Kills and reaps a process that is still there.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Harmless once the process has ended: it stays a zombie until waited for.
    void signal(int number) const;
    // Its exit status, or minus the number of the signal that ended it.
    int wait();
    // True once it has ended; wait() then returns at once.
    bool ended();
    // Its peak resident memory in MiB, once it has ended.
    double peakResidentMiB() const { return peakResidentMiB_; }

private:
    int reap(int options);

    pid_t pid_ = -1;
    int status_ = 0;
    double peakResidentMiB_ = 0;
};

}  // namespace play
