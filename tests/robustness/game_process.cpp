/*
 * Runs the game's binary as a child process with its output going to a file. Waiting, polling and
 * the destructor share one reaping step, which stores the exit status and clears `pid_`, so a
 * later wait returns the stored status at once.
 */
#include "robustness/game_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace robustness {

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outputFile) {
    std::vector<std::string> argv{ST_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These point into the strings of `argv`, which must stay unchanged until exec.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) throw std::runtime_error("cannot create " + outputFile);

    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec, and setenv before any thread could exist.
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execv(pointers[0], pointers.data());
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
    if (pid_ > 0) ::kill(pid_, number);
}

int GameProcess::wait() {
    if (pid_ > 0) reap(0);
    return status_;
}

bool GameProcess::ended() { return pid_ <= 0 || reap(WNOHANG) != 0; }

int GameProcess::reap(int options) {
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid_, &status, options)) < 0)
        if (errno != EINTR) throw std::runtime_error("lost the game process");
    if (done == 0) return 0;
    // A reaped number may be given to another process; clearing it keeps later signals from
    // reaching that one.
    pid_ = -1;
    // Exit code 3 gives 3, and death by SIGKILL (9) gives -9.
    status_ = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    return done;
}

}  // namespace robustness
