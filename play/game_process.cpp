/*
 * Starts the game as a child process with its output in a file, and collects its exit status and
 * peak memory. pid_ carries the state: positive while the child has not been reaped, -1
 * afterwards. All waiting goes through reap(), which stores the results, so wait() can be repeated
 * and returns the same status.
 */
#include "play/game_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace play {

namespace {

// This process's environment with the offscreen video and dummy audio
// drivers, made before the fork: the child may only make async-signal-safe
// calls, and setenv is not one when other threads held the heap's lock.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=")) env.emplace_back(entry);
    }
    return env;
}

// Ends with the null pointer that execve expects. The pointers lead into the strings themselves,
// so `texts` must stay unchanged while they are in use.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outputFile) {
    std::vector<std::string> argv{ST_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = childEnvironment();
    std::vector<char*> argvPointers = pointersTo(argv), envPointers = pointersTo(env);
    // Opened before the fork so that a failure can throw here. The copies dup2 makes do not
    // inherit O_CLOEXEC and stay open in the game.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) throw std::runtime_error("cannot create " + outputFile);

    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ::close(output);
    if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
}

GameProcess::~GameProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
}

void GameProcess::signal(int number) const {
    // After reaping, pid_ is -1, and kill() would take that as every process it may signal.
    if (pid_ > 0) ::kill(pid_, number);
}

int GameProcess::wait() {
    if (pid_ > 0) reap(0);
    return status_;
}

bool GameProcess::ended() { return pid_ <= 0 || reap(WNOHANG) != 0; }

int GameProcess::reap(int options) {
    int status = 0;
    rusage usage{};
    pid_t done;
    while ((done = ::wait4(pid_, &status, options, &usage)) < 0)
        if (errno != EINTR) throw std::runtime_error("lost the game process");
    if (done == 0) return 0;
    pid_ = -1;
    // An exit code of 3 gives 3 and death by SIGKILL, signal 9, gives -9; 127 is also what a
    // failed execve leaves.
    status_ = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    peakResidentMiB_ = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return done;
}

}  // namespace play
