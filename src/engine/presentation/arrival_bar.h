#pragma once
// What the screen shows while a scene change waits for files still arriving
// (SceneManager::waitingForFiles): the current scene dimmed under a bar that
// fills with the share of the files fetched, in the colours of the browser
// page's own loading screen (web/shell.html), so the wait looks like the
// page's loading going on.
#include "engine/render/camera.h"

namespace engine {

class Painter;

// `share` 0 to 1.
void drawArrivalBar(Painter& painter, const ScreenRect& viewport, float share);

}  // namespace engine
