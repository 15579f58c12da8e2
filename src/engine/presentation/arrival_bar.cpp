#include "engine/presentation/arrival_bar.h"

#include <algorithm>

#include "engine/render/render_painter.h"

namespace engine {
namespace {

constexpr Color rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

constexpr Color kBackdrop = rgb(0x3a, 0x25, 0x46, 0.85f);
constexpr Color kBorder = rgb(0xb0, 0x5c, 0x82);
constexpr Color kTrack = rgb(0xff, 0xf7, 0xe8);
constexpr Color kFill = rgb(0xff, 0x88, 0xba);

// Shares of the field: the page's bar is 70 % of the width, a thin band.
constexpr float kWidthShare = 0.7f;
constexpr float kHeightShare = 0.03f;
constexpr float kBorderShare = 0.2f;  // of the bar's height
// Where its middle sits, from the top: below a title or a menu's middle,
// as the page's bar sits below its title.
constexpr float kDownShare = 0.78f;

}  // namespace

void drawArrivalBar(Painter& painter, const ScreenRect& viewport, float share) {
    painter.rect(viewport, kBackdrop);
    float w = viewport.w * kWidthShare, h = viewport.h * kHeightShare, border = h * kBorderShare;
    ScreenRect outer{viewport.x + (viewport.w - w) / 2, viewport.y + viewport.h * kDownShare - h / 2, w, h};
    painter.rect(outer, kBorder);
    ScreenRect track{outer.x + border, outer.y + border, outer.w - 2 * border, outer.h - 2 * border};
    painter.rect(track, kTrack);
    painter.rect({track.x, track.y, track.w * std::clamp(share, 0.0f, 1.0f), track.h}, kFill);
}

}  // namespace engine
