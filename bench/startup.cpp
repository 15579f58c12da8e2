// Start-up, loading and memory: the real game binary from exec to the end of
// its first frame, each scene's load in-process, the teardown of a scene as
// it grows, the peak resident memory of a whole Level1 battle, and the heap
// allocations of a frame once a battle runs (counted by this program's own
// global operator new).
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <nlohmann/json.hpp>

#include "figures.h"
#include "game_world.h"
#include "engine/presentation/presentation.h"
#include "engine/core/world.h"
#include "play/game_process.h"

// ---------------------------------------------------------------- the allocation hook

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_bytes{0};

// With ST_ALLOC_TRACE set, each counted allocation also notes its call
// stack, so that the program can say where a frame's allocations come from.
// The table is fixed in size: the hook itself must not allocate.
struct Site {
    uint64_t hash = 0;
    uint64_t count = 0;
    uint64_t bytes = 0;
    int depth = 0;
    void* frames[14] = {};
};
constexpr size_t kSites = 4096;
Site g_sites[kSites];
bool g_tracing = false;
thread_local bool t_inHook = false;

void noteSite(std::size_t size) {
    if (t_inHook) return;
    t_inHook = true;
    Site s;
    s.depth = backtrace(s.frames, std::size(s.frames));
    s.hash = 1469598103934665603ull;
    for (int i = 0; i < s.depth; ++i) s.hash = (s.hash ^ reinterpret_cast<uintptr_t>(s.frames[i])) * 1099511628211ull;
    for (size_t i = s.hash % kSites, probes = 0; probes < kSites; i = (i + 1) % kSites, ++probes) {
        Site& slot = g_sites[i];
        if (slot.count == 0) slot = s;
        if (slot.hash != s.hash) continue;
        ++slot.count;
        slot.bytes += size;
        break;
    }
    t_inHook = false;
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        g_bytes.fetch_add(size, std::memory_order_relaxed);
        if (g_tracing) noteSite(size);
    }
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size);
    return p;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* p = allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

// The function and file:line of one return address, through addr2line for
// code without an exported symbol; inlined calls come one a line.
std::vector<std::string> describe(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return {};
    if (info.dli_sname) return {info.dli_sname};
    uintptr_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    std::vector<std::string> lines;
    std::string command = fmt::format("addr2line -Cfpi -e {} {:#x}", info.dli_fname, offset);
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, out)) {
            std::string text = line;
            if (text.starts_with(" (inlined by) ")) text.erase(0, 14);
            size_t at = text.find(" at ");
            if (at != std::string::npos) text = text.substr(0, std::min(text.find('('), at)) + " " +
                                                std::filesystem::path(text.substr(at + 4)).filename().string();
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            lines.push_back(text);
        }
        pclose(out);
    }
    return lines;
}

// Prints the noted stacks, most frequent first: the first few calls of the
// game and engine code above the allocation, per frame (or per spawn).
void printSites(int frames) {
    std::vector<const Site*> sites;
    for (const Site& s : g_sites)
        if (s.count) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    std::printf("\nallocations, bytes (per frame or spawn), where\n");
    for (const Site* s : sites) {
        std::string where;
        int shown = 0;
        for (int i = 2; i < s->depth && shown < 4; ++i)
            for (const std::string& call : describe(s->frames[i])) {
                if (call.find("std::") != std::string::npos || call.starts_with("__gnu_cxx") || call.starts_with("_Z"))
                    continue;
                if (call.find("battleAllocations") != std::string::npos || call.find("projectileSpawn") != std::string::npos ||
                    shown == 4)
                    break;
                where += (shown++ ? " <- " : "") + call;
            }
        std::printf("%6.2f %7.0f  %s\n", double(s->count) / frames, double(s->bytes) / frames, where.c_str());
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using benchmark::Counter;

constexpr double kFrame = 1.0 / 60.0;
constexpr uint32_t kSeed = 11;

// ---------------------------------------------------------------- the game as a child process

struct ChildRun {
    double seconds = 0;     // from the spawn to the child's end
    double fileSeconds = 0; // from the spawn to the watched file's writing, when one is watched
    double peakRssMb = 0;   // the child's peak resident memory
    int status = -1;
};

std::string scratchPath(const std::string& what) {
    return (std::filesystem::temp_directory_path() / fmt::format("sugar-tactics-startup-{}-{}", getpid(), what))
        .string();
}

// Waits until the file `name` of the folder that `watch` (an inotify
// descriptor) watches is closed after writing.
void awaitWrite(int watch, const std::string& name) {
    alignas(inotify_event) char buffer[4096];
    while (true) {
        ssize_t n = read(watch, buffer, sizeof buffer);
        if (n <= 0) return;
        for (char* at = buffer; at < buffer + n;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len && name == event->name) return;
            at += sizeof(inotify_event) + event->len;
        }
    }
}

// Runs the game binary with `flags`, headless, on a store of its own;
// `watched`: a file whose writing is timed too.
ChildRun runGame(std::vector<std::string> flags, const std::string& watched = {}) {
    std::string prefs = scratchPath("prefs.json");
    std::vector<std::string> args{"--headless", "--prefs", prefs};
    args.insert(args.end(), flags.begin(), flags.end());
    int watch = -1;
    if (!watched.empty()) {
        watch = inotify_init1(IN_CLOEXEC);
        inotify_add_watch(watch, std::filesystem::path(watched).parent_path().c_str(), IN_CLOSE_WRITE);
    }
    ChildRun run;
    Clock::time_point start = Clock::now();
    play::GameProcess game(args, "/dev/null");
    if (watch >= 0) {
        awaitWrite(watch, std::filesystem::path(watched).filename().string());
        run.fileSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        close(watch);
    }
    run.status = game.wait();
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakRssMb = game.peakResidentMiB();
    std::error_code ec;
    std::filesystem::remove(prefs, ec);
    return run;
}

// Times the runs to their end, or to the writing of `watched`.
void timeChild(benchmark::State& state, const std::vector<std::string>& flags, const std::string& watched = {}) {
    double toExit = 0;
    for (auto _ : state) {
        ChildRun run = runGame(flags, watched);
        if (run.status != 0) {
            state.SkipWithError("the game did not end normally");
            break;
        }
        state.SetIterationTime(watched.empty() ? run.seconds : run.fileSeconds);
        toExit += run.seconds;
    }
    state.counters["to_exit_ms"] = Counter(toExit * 1000, Counter::kAvgIterations);
}

// The bare cost of starting the process: loading its libraries, parsing the flags.
void processStart(benchmark::State& state) { timeChild(state, {"--version"}); }

// Level1 loaded and its first frame run, with nothing drawn (how a headless run starts).
void firstFrameUndrawn(benchmark::State& state) { timeChild(state, {"--scene", "Level1", "--frames", "1"}); }

// Until Level1's first frame is drawn and written as a picture (the moment
// the file is closed, seen through inotify): the time a window would take
// to show it, plus the picture's encoding.
void firstFrameDrawn(benchmark::State& state) {
    std::string shot = scratchPath("first.png");
    timeChild(state, {"--scene", "Level1", "--frames", "1", "--screenshot", shot, "--at-frame", "1"}, shot);
    std::error_code ec;
    std::filesystem::remove(shot, ec);
}

// A whole idle Level1 battle to well past its end panel.
void battlePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        ChildRun run = runGame({"--scene", "Level1", "--seconds", "200", "--seed", std::to_string(kSeed)});
        if (run.status != 0) {
            state.SkipWithError("the battle did not end normally");
            break;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peak_rss_mb"] = run.peakRssMb;
    }
}

// ---------------------------------------------------------------- scene loads in-process

// What to load for each scene file: its build-list name when it has one
// (the first, for the stand-in shared by many), else its path.
std::vector<std::pair<std::string, std::string>> scenesToLoad() {
    const std::filesystem::path assets(ST_ASSETS_DIR);
    std::map<std::string, std::string> listed;  // file -> first name
    for (const nlohmann::json& entry : nlohmann::json::parse(std::ifstream(assets / "build.json"))["scenes"])
        listed.emplace(entry.value("file", std::string(engine::SceneManager::kStandInFile)), entry["name"]);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& file : std::filesystem::directory_iterator(assets / "scenes")) {
        if (file.path().extension() != ".json") continue;
        auto name = listed.find("scenes/" + file.path().filename().string());
        out.emplace_back(file.path().stem().string(), name != listed.end() ? name->second : file.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A scene load as the game does it, up to its first frame run (the start
// hooks set a battle up). `cold`: in a fresh game whose assets were never
// read; otherwise the scene is loaded over itself, in a warm game.
void sceneLoad(benchmark::State& state, const std::string& what, bool cold) {
    std::unique_ptr<bench::GameWorld> game;
    if (!cold) {
        game = std::make_unique<bench::GameWorld>();
        game->world->scenes().loadNow(what);
        game->world->runFrame(kFrame);
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            game.reset();
            game = std::make_unique<bench::GameWorld>();
            game->world->random().reseed(kSeed);
            state.ResumeTiming();
        }
        game->world->scenes().loadNow(what);
        game->world->runFrame(kFrame);
    }
    state.counters["entities"] = static_cast<double>(game->world->entityCount());
}

// ---------------------------------------------------------------- teardown of a crowded scene

const int kTeardownSizes[] = {1000, 4000, 16000};

// A scene of `count` marks, each drawn and running a routine of its own (as
// every unit runs one), on a grid.
std::string crowdedScene(int count) {
    nlohmann::json entities = nlohmann::json::array();
    int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i)
        entities.push_back({{"name", "Mark"},
                            {"position", {0.5 * (i % columns), 0.5 * (i / columns), 0}},
                            {"components",
                             {{"CircleRenderer", {{"radius", 0.1}}},
                              {"SelfDestroyAfter", {{"destroyAfterThisDuration", 1e6}}}}}});
    std::string path = scratchPath(fmt::format("crowd-{}.json", count));
    std::ofstream(path) << nlohmann::json{{"entities", entities}}.dump();
    return path;
}

// The load of an empty scene over a crowded one that has run a frame: what
// the old scene's teardown costs as it grows (each entity's share should not).
void sceneTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string crowd = crowdedScene(count), empty = scratchPath("empty.json");
    std::ofstream(empty) << R"({"entities": []})";
    bench::GameWorld game;
    for (auto _ : state) {
        state.PauseTiming();
        game.world->scenes().loadNow(crowd);
        game.world->runFrame(kFrame);
        state.ResumeTiming();
        game.world->scenes().loadNow(empty);
    }
    std::filesystem::remove(crowd);
    std::filesystem::remove(empty);
}

// ---------------------------------------------------------------- allocations of a running battle

// An idle Level1 battle played `warmUp` seconds (units walking to pickups,
// fighting, dying, respawning), then `frames` frames counted; `drawn`: in a
// window (of the offscreen video driver), which draws every frame.
void battleAllocations(benchmark::State& state) {
    const double warmUp = static_cast<double>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const bool drawn = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::GameWorld game;
        engine::World& world = *game.world;
        world.random().reseed(kSeed);
        if (drawn) engine::Presentation::of(world).openWindow("Sugar Tactics");
        world.scenes().loadNow("Level1");
        while (world.clock().realTime() < warmUp) world.runFrame(kFrame);
        g_allocations = 0;
        g_bytes = 0;
        state.ResumeTiming();
        g_counting = true;
        for (int i = 0; i < frames; ++i) world.runFrame(kFrame);
        g_counting = false;
        state.PauseTiming();
        state.counters["allocs_per_frame"] = static_cast<double>(g_allocations) / frames;
        state.counters["bytes_per_frame"] = static_cast<double>(g_bytes) / frames;
        state.counters["live_routines"] = static_cast<double>(world.liveRoutineCount());
        if (g_tracing) printSites(frames);
        state.ResumeTiming();
    }
}

// What one spawn of a hero's shot costs the heap, in a running Level1
// battle: taking it from its template's pool (the first one made afresh),
// and destroying it at the end of a frame.
void projectileSpawn(benchmark::State& state) {
    bench::GameWorld game;
    engine::World& world = *game.world;
    world.random().reseed(kSeed);
    world.scenes().loadNow("Level1");
    while (world.clock().realTime() < 5) world.runFrame(kFrame);
    std::shared_ptr<const engine::EntityTemplate> shot = game.assets.loadTemplate("templates/units/heroes/HeroShot.json");
    uint64_t spawnAllocations = 0, spawns = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        engine::Entity& e = engine::instantiate(world, *shot, {0, 0, 0}, 0);
        g_counting = false;
        spawnAllocations += g_allocations;
        ++spawns;
        world.destroy(e);
        world.runFrame(kFrame);
    }
    state.counters["allocs_per_spawn"] = static_cast<double>(spawnAllocations) / static_cast<double>(spawns);
    if (g_tracing) printSites(static_cast<int>(spawns));
}

void registerAll() {
    benchmark::RegisterBenchmark("processStart", processStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("firstFrameUndrawn", firstFrameUndrawn)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("firstFrameDrawn", firstFrameDrawn)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("battlePeakMemory", battlePeakMemory)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    for (const auto& [name, scene] : scenesToLoad()) {
        // A copy of the binding: clang 14 cannot capture a structured binding.
        const auto what = scene;
        benchmark::RegisterBenchmark(("sceneLoadCold/" + name).c_str(), [what](benchmark::State& s) { sceneLoad(s, what, true); })
            ->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark(("sceneReload/" + name).c_str(), [what](benchmark::State& s) { sceneLoad(s, what, false); })
            ->Unit(benchmark::kMillisecond)->Iterations(20);
    }
    auto* teardown = benchmark::RegisterBenchmark("sceneTeardown", sceneTeardown);
    for (int count : kTeardownSizes) teardown->Arg(count);
    teardown->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("projectileSpawn", projectileSpawn)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("battleAllocations", battleAllocations)
        ->ArgNames({"after_s", "frames", "drawn"})
        ->Args({20, 600, 0})->Args({60, 600, 0})->Args({20, 600, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
}

std::vector<bench::Figure> tabulate(const bench::Results& results) {
    std::vector<bench::Figure> figures;
    auto ms = [&](const std::string& name) { return bench::find(results, name).realSeconds * 1000; };
    figures.push_back({"process start to exit, --version (ms)", ms("processStart"), "ms", "-", true});
    figures.push_back({"process start to exit after Level1's first frame, undrawn (ms)", ms("firstFrameUndrawn"), "ms",
                       "< 200 ms", ms("firstFrameUndrawn") < 200});
    figures.push_back({"process start to Level1's first frame drawn and written as a PNG (ms)", ms("firstFrameDrawn"),
                       "ms", "< 200 ms", ms("firstFrameDrawn") < 200});
    for (const auto& [full, result] : results) {
        for (const char* kind : {"sceneLoadCold/", "sceneReload/"})
            if (full.starts_with(kind)) {
                std::string scene = full.substr(std::string(kind).size());
                scene = scene.substr(0, scene.find('/'));
                double t = result.cpuSeconds * 1000;
                figures.push_back({fmt::format("{} {} to its first frame (ms)",
                                               kind == std::string("sceneLoadCold/") ? "first load of" : "reload of", scene),
                                   t, "ms", "< 20 ms", t < 20});
            }
    }
    const bench::Result& memory = bench::find(results, "battlePeakMemory");
    double rss = memory.counters.contains("peak_rss_mb") ? memory.counters.at("peak_rss_mb") : 0;
    figures.push_back({"peak resident memory of a 200 s Level1 run (MB)", rss, "MB", "< 64 MB", rss > 0 && rss < 64});
    for (const auto& [full, result] : results)
        if (full.starts_with("battleAllocations/")) {
            bool drawn = full.find("drawn:1") != std::string::npos;
            int warm = std::atoi(full.substr(full.find("after_s:") + 8).c_str());
            double allocs = result.counters.at("allocs_per_frame"), bytes = result.counters.at("bytes_per_frame");
            figures.push_back({fmt::format("heap allocations per frame, idle Level1 battle after {} s{}", warm,
                                           drawn ? ", drawn in a window" : ""),
                               allocs,
                               fmt::format("({:.0f} bytes)", bytes), "0 (pools)", allocs == 0});
        }
    auto perEntity = [&](int count) { return bench::find(results, fmt::format("sceneTeardown/{}", count)).realSeconds * 1e6 / count; };
    for (int count : kTeardownSizes)
        figures.push_back({fmt::format("teardown of a scene of {} marks, per entity (us)", count), perEntity(count), "us",
                           "-", true});
    const int fewest = kTeardownSizes[0], most = std::end(kTeardownSizes)[-1];
    double growth = perEntity(most) / perEntity(fewest);
    figures.push_back({fmt::format("teardown per entity, {} marks against {}", most, fewest), growth, "times",
                       "about 1 (linear, <= 1.5)", growth <= 1.5});
    const bench::Result& spawn = bench::find(results, "projectileSpawn");
    if (spawn.counters.contains("allocs_per_spawn"))
        figures.push_back({"heap allocations of one shot spawned (from its template's pool)", spawn.counters.at("allocs_per_spawn"), "",
                           "- (spawning)", true});
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::getenv("ST_ALLOC_TRACE")) {
        void* warm[1];
        backtrace(warm, 1);  // its first call loads what it needs
        g_tracing = true;
    }
    registerAll();
    return bench::runAndTabulate(argc, argv, tabulate);
}
