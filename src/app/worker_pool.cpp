#include "app/worker_pool.h"

#include <fmt/format.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace app {

namespace {

static_assert(std::is_trivially_copyable_v<play::BattleResult>, "results go through a pipe as bytes");

struct Report {
    uint32_t task = 0;
    play::BattleResult result;
};
static_assert(sizeof(Report) <= PIPE_BUF, "a report is written at once");

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n, size -= static_cast<size_t>(n);
    }
    return true;
}

// False at the end of the pipe.
bool readAll(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n, size -= static_cast<size_t>(n);
    }
    return true;
}

// The child's side: tasks in, reports out, until the tasks pipe closes.
[[noreturn]] void serve(int tasks, int reports, const BattleWork& work) {
    int status = 0;
    try {
        for (uint32_t task = 0; readAll(tasks, &task, sizeof task);) {
            Report report{task, work(task)};
            if (!writeAll(reports, &report, sizeof report)) break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sugar-tactics: simulate: %s\n", e.what());
        status = 1;
    }
    // Straight out: the parent's buffers and destructors are not the child's to run.
    std::fflush(stderr);
    ::_exit(status);
}

class Worker {
public:
    // `others`: the pipes of the workers started before, which the child must
    // not hold open (a worker sees the end of its tasks only once every
    // copy of their pipe's writing end is closed).
    Worker(const BattleWork& work, const std::vector<int>& others) {
        int down[2], up[2];
        if (::pipe(down) != 0) throw std::runtime_error("cannot make a pipe for a worker");
        if (::pipe(up) != 0) {
            ::close(down[0]), ::close(down[1]);
            throw std::runtime_error("cannot make a pipe for a worker");
        }
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) {
            for (int fd : {down[0], down[1], up[0], up[1]}) ::close(fd);
            throw std::runtime_error("cannot start a worker process");
        }
        if (pid_ == 0) {
            ::close(down[1]), ::close(up[0]);
            for (int fd : others) ::close(fd);
            serve(down[0], up[1], work);
        }
        ::close(down[0]), ::close(up[1]);
        tasks_ = down[1], reports_ = up[0];
    }
    ~Worker() {
        closeTasks();
        if (reports_ >= 0) ::close(reports_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool give(size_t task) {
        auto number = static_cast<uint32_t>(task);
        busy_ = task;
        return writeAll(tasks_, &number, sizeof number);
    }
    void closeTasks() {
        if (tasks_ >= 0) ::close(tasks_);
        tasks_ = -1;
    }
    int tasks() const { return tasks_; }
    int reports() const { return reports_; }
    std::optional<size_t> busy() const { return busy_; }
    // The next report, or none once the worker has ended.
    std::optional<Report> take() {
        Report report;
        if (!readAll(reports_, &report, sizeof report)) return std::nullopt;
        busy_.reset();
        return report;
    }
    // Its exit status once its tasks pipe is closed.
    int finish() {
        closeTasks();
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int tasks_ = -1, reports_ = -1;
    std::optional<size_t> busy_;
};

// A worker that ended under a task is ignored on a write: its read side says so.
struct IgnoreBrokenPipes {
    IgnoreBrokenPipes() : previous(std::signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoreBrokenPipes() { std::signal(SIGPIPE, previous); }
    void (*previous)(int);
};

}  // namespace

std::vector<play::BattleResult> runInWorkers(size_t count, unsigned jobs, const BattleWork& work,
                                             const std::function<void(size_t done)>& done) {
    IgnoreBrokenPipes ignore;
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<int> pipes;
    size_t next = 0;
    for (unsigned j = 0; j < jobs && next < count; ++j) {
        workers.push_back(std::make_unique<Worker>(work, pipes));
        pipes.insert(pipes.end(), {workers.back()->tasks(), workers.back()->reports()});
        workers.back()->give(next++);
    }
    std::vector<play::BattleResult> results(count);
    for (size_t finished = 0; finished < count;) {
        // Only the busy ones: an idle worker's pipe ends when it does.
        std::vector<pollfd> fds;
        std::vector<Worker*> busy;
        for (auto& w : workers)
            if (w->busy()) fds.push_back({w->reports(), POLLIN, 0}), busy.push_back(w.get());
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot wait for the workers");
        }
        for (size_t i = 0; i < busy.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *busy[i];
            std::optional<size_t> task = w.busy();
            std::optional<Report> report = w.take();
            if (!report || report->task >= count)
                throw std::runtime_error(fmt::format("a worker ended before battle {} was played", task.value_or(0)));
            results[report->task] = report->result;
            done(++finished);
            if (next < count) w.give(next++);
            else w.closeTasks();
        }
    }
    for (auto& w : workers)
        if (w->finish() != 0) throw std::runtime_error("a worker ended with a fault");
    return results;
}

unsigned usableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page has no processes to spread battles over
#else
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
#endif
}

}  // namespace app
