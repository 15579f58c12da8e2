// One Level1 battle frame drawn offscreen by the engine, against the same
// pictures, texts and shapes drawn by plain SDL2 calls. The plain side is
// the very list of calls the engine's frame made: this program stands in
// for the SDL2 drawing functions, notes each call of one engine frame, then
// replays the list straight into SDL2. What the engine adds on top (finding,
// sorting and placing renderers, UI layout, text and texture caches) is the
// difference. Both sides read the picture back, as a headless frame does.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "figures.h"
#include "game_world.h"
#include "engine/presentation/presentation.h"
#include "engine/render/render_target.h"

namespace {

// One noted SDL2 call; only the fields that its kind needs are filled in. Vertices, indices and
// rects are copied because the caller's arrays need not outlive the call, while the texture stays
// a bare pointer and so must still exist at replay.
struct Call {
    enum Kind { Geometry, Copy, FillRect, DrawColor, DrawBlend, ColorMod, AlphaMod, Clear, Clip } kind;
    explicit Call(Kind k) : kind(k) {}
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool hasSource = false, hasRect = false;
    SDL_Rect source{}, clip{};
    SDL_FRect rect{};
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

// True only around the second capture in DrawnBattle. It must be false during replay, whose calls
// come back through the functions below: adding to the list while walking it would invalidate the
// loop.
bool recording = false;
std::vector<Call> calls;

template <typename F>
F real(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    F out;
    std::memcpy(&out, &f, sizeof f);
    return out;
}

void note(Call c) {
    if (recording) calls.push_back(std::move(c));
}

}  // namespace

// The SDL2 drawing functions the engine calls, noted while recording.
extern "C" {
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx, int ni) {
    static auto f = real<decltype(&SDL_RenderGeometry)>("SDL_RenderGeometry");
    // Tested before the copying, so timed frames don't pay for duplicating whole vertex arrays.
    // Both benchmarks go through these functions, so the small cost of the extra hop falls on both
    // sides.
    if (recording) {
        Call c(Call::Geometry);
        c.texture = t;
        c.vertices.assign(v, v + n);
        // Without indices the list stays empty, and replay turns that back into a null pointer.
        if (idx) c.indices.assign(idx, idx + ni);
        note(std::move(c));
    }
    return f(r, t, v, n, idx, ni);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    static auto f = real<decltype(&SDL_RenderCopyF)>("SDL_RenderCopyF");
    Call c(Call::Copy);
    c.texture = t;
    // A null source means the whole texture, so the flag keeps null apart from a real rect.
    if ((c.hasSource = src)) c.source = *src;
    if ((c.hasRect = dst)) c.rect = *dst;
    note(std::move(c));
    return f(r, t, src, dst);
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    static auto f = real<decltype(&SDL_RenderFillRectF)>("SDL_RenderFillRectF");
    Call c(Call::FillRect);
    if ((c.hasRect = rect)) c.rect = *rect;
    note(std::move(c));
    return f(r, rect);
}
int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    static auto f = real<decltype(&SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
    Call c(Call::DrawColor);
    c.r = red, c.g = green, c.b = blue, c.a = alpha;
    note(std::move(c));
    return f(r, red, green, blue, alpha);
}
int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    static auto f = real<decltype(&SDL_SetRenderDrawBlendMode)>("SDL_SetRenderDrawBlendMode");
    Call c(Call::DrawBlend);
    c.blend = mode;
    note(std::move(c));
    return f(r, mode);
}
int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 green, Uint8 blue) {
    static auto f = real<decltype(&SDL_SetTextureColorMod)>("SDL_SetTextureColorMod");
    Call c(Call::ColorMod);
    c.texture = t;
    c.r = red, c.g = green, c.b = blue;
    note(std::move(c));
    return f(t, red, green, blue);
}
int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 alpha) {
    static auto f = real<decltype(&SDL_SetTextureAlphaMod)>("SDL_SetTextureAlphaMod");
    Call c(Call::AlphaMod);
    c.texture = t;
    c.a = alpha;
    note(std::move(c));
    return f(t, alpha);
}
int SDL_RenderClear(SDL_Renderer* r) {
    static auto f = real<decltype(&SDL_RenderClear)>("SDL_RenderClear");
    note(Call(Call::Clear));
    return f(r);
}
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    static auto f = real<decltype(&SDL_RenderSetClipRect)>("SDL_RenderSetClipRect");
    Call c(Call::Clip);
    if ((c.hasRect = rect)) c.clip = *rect;
    note(std::move(c));
    return f(r, rect);
}
}

namespace {

// Issues the noted calls in their first order, which matters because colours, blend modes, texture
// mods and the clip are states that later draws depend on.
void replay(SDL_Renderer* r) {
    for (const Call& c : calls) switch (c.kind) {
            case Call::Geometry:
                SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
                break;
            case Call::Copy: SDL_RenderCopyF(r, c.texture, c.hasSource ? &c.source : nullptr, &c.rect); break;
            case Call::FillRect: SDL_RenderFillRectF(r, &c.rect); break;
            case Call::DrawColor: SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); break;
            case Call::DrawBlend: SDL_SetRenderDrawBlendMode(r, c.blend); break;
            case Call::ColorMod: SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b); break;
            case Call::AlphaMod: SDL_SetTextureAlphaMod(c.texture, c.a); break;
            case Call::Clear: SDL_RenderClear(r); break;
            // A null rect switches clipping off, so it has to come back as null and not as an
            // empty rect.
            case Call::Clip: SDL_RenderSetClipRect(r, c.hasRect ? &c.clip : nullptr); break;
        }
}

constexpr double kFrame = 1.0 / 60.0;
constexpr int kIntoTheBattle = 8 * 60;  // frames: past the start countdown, units fighting

struct DrawnBattle {
    DrawnBattle() : presentation(engine::Presentation::of(*game.world)) {
        // SDL reads these variables when its video and audio start, so they are set before
        // openOffscreen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        presentation.openOffscreen();
        game.world->random().reseed(11);
        game.world->scenes().loadNow("Level1");
        for (int i = 0; i < kIntoTheBattle; ++i) game.world->runFrame(kFrame);
        // Not recorded, because creating textures goes through SDL2 functions that aren't noted,
        // and the list should hold only the steady work of a frame.
        presentation.capture();  // textures and texts made
        calls.clear();
        recording = true;
        presentation.capture();
        recording = false;
    }
    // Comes before presentation, since members are initialised in declaration order and the
    // reference is taken from game.world.
    bench::GameWorld game;
    engine::Presentation& presentation;
};

// Built on the first call, ahead of either timed loop, then shared: Google Benchmark may call a
// benchmark function several times, and the list and its textures have to come from the same
// battle.
DrawnBattle& battle() {
    static DrawnBattle b;
    return b;
}

// The world doesn't advance between captures, so each iteration draws the same moment that was
// noted.
void engineFrame(benchmark::State& state) {
    engine::Presentation& p = battle().presentation;
    for (auto _ : state) benchmark::DoNotOptimize(p.capture());
    state.counters["calls"] = static_cast<double>(calls.size());
}

void plainSdlFrame(benchmark::State& state) {
    engine::RenderTarget& target = *battle().presentation.target();
    for (auto _ : state) {
        replay(target.renderer());
        benchmark::DoNotOptimize(target.readPixels());
    }
    state.counters["calls"] = static_cast<double>(calls.size());
}

}  // namespace

BENCHMARK(engineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainSdlFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::runAndTabulate(argc, argv, [](const bench::Results& results) {
        double engine = bench::find(results, "engineFrame").cpuSeconds;
        double plain = bench::find(results, "plainSdlFrame").cpuSeconds;
        // A benchmark left out by a filter reads as 0, so the ratio becomes 0 instead of a
        // division by zero. An engine frame of 2.4 ms against 2 ms gives 1.2, which meets the aim.
        double ratio = plain > 0 ? engine / plain : 0;
        return std::vector<bench::Figure>{
            {"Level1 frame drawn, engine", engine * 1e3, "ms", "-", true},
            {"Level1 frame drawn, plain SDL2 calls", plain * 1e3, "ms", "-", true},
            {"drawing, engine / plain SDL2", ratio, "x", "<= 1.3x", ratio <= 1.3},
        };
    });
}
