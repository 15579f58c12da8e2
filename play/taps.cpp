/*
 * Converts a field point to a screen tap written as a JSON line; script_ keeps every line, due_
 * those still ahead, which each call sends again together.
 */
#include "play/taps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"

namespace play {

void Taps::onField(engine::World& world, uint64_t frame, engine::Vec2 point, engine::Vec2 offPx) {
    engine::Presentation& presentation = engine::Presentation::of(world);
    std::optional<engine::View> view = presentation.mainView();
    if (!view) return;
    const engine::Vec2 screen = view->worldToScreen(point) + offPx;
    std::string line = fmt::format(R"({{"frame": {}, "pointer": "tap", "x": {}, "y": {}}})", frame, screen.x, screen.y);
    script_ += line + "\n";
    const uint64_t now = world.clock().frameCount();
    // At frame count 100 a tap for 101 stays and one for 100 goes, so no past tap is sent again.
    std::erase_if(due_, [&](const Due& d) { return d.frame <= now; });
    due_.push_back({frame, std::move(line)});
    std::string queued;
    for (const Due& d : due_) queued += d.line + "\n";
    presentation.playScript(engine::InputScript::parse(queued, "autoplay"));
}

uint64_t Taps::framesIn(engine::World& world, double seconds) {
    constexpr double kDefaultFrame = 1.0 / 60.0;
    // 1/60 s stands in for a zero frame time, by which the step below could not divide. Rounded
    // up, 25/60 s at 1/30 s a frame is 12.5, so 13 frames.
    const double frame = world.clock().unscaledFrameTime() > 0 ? world.clock().unscaledFrameTime() : kDefaultFrame;
    // The frame time is a float: 25 frames of 1/60 s must stay 25.
    return std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(seconds / frame - 1e-4)));
}

}  // namespace play
