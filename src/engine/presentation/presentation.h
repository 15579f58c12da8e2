#pragma once
// The presentation system of a World: input (window events and scripted
// input), UI taps, animators, tweens, drawing and screenshots; the World's
// Screen for its cameras. Installed in every World; without a render target
// (tests) input, UI hit tests, animators, tweens and audio bookkeeping work
// all the same and nothing is drawn.
//
// Game code reaches it through its world:
//   auto& p = engine::Presentation::of(world());
//   if (p.input().pointerPressedThisFrame() && !p.isPointerOverUI()) {
//       Vec3 at = engine::Camera::main()->screenToWorld(p.input().pointerPosition());
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/fwd.h"
#include "engine/animation/tween.h"
#include "engine/core/entity_ref.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/render/fwd.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/ui/fwd.h"

namespace engine {

class Presentation : public Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Drives the world's tweens in its presentation step.
    Presentation(World& world, TweenRunner& tweens);
    ~Presentation() override;
    static Presentation& of(World& world);

    // Render targets; both throw std::runtime_error with the library's reason.
    // Offscreen targets draw only when a picture is asked for (capture,
    // screenshotAtFrame); a window draws and presents every frame.
    void openOffscreen(int width = kDefaultWidth, int height = kDefaultHeight);
    // `title` is the application's (the window's caption).
    void openWindow(const std::string& title, int width = kDefaultWidth, int height = kDefaultHeight);
    // `picture` is a path under the assets folder; a picture that cannot be
    // read leaves the system's icon and says so in the log.
    void setWindowIcon(const std::string& picture);
    RenderTarget* target() const { return target_.get(); }
    // The screen in pixels: the target's, or the default portrait size.
    Vec2 screenSize() const override;
    // The main camera's view of the field, if the scene has a camera.
    std::optional<View> mainView() const;

    Input& input() { return input_; }
    const Input& input() const { return input_; }
    void playScript(InputScript script) { script_ = std::move(script); }
    // A script whose screen positions are pixels of the 540 x 960 field, as
    // recordInput writes them: they land on the same place of the field in
    // a window of any size.
    void playFieldScript(InputScript script);
    // Hands every input event of the frames to come to `listener` as it is
    // queued, with its frame and its position in pixels of the 540 x 960
    // field (the letterbox taken off), window and script events alike.
    using InputListener = std::function<void(uint64_t frame, const InputEvent& event)>;
    void recordInput(InputListener listener);
    // A replay: the window's pointer, touches, keys and focus changes are
    // dropped, so that only the recording plays; closing the window still ends the run.
    void ignoreWindowInput() { windowInputIgnored_ = true; }

    // Every UI raycast target under a screen point, topmost first.
    std::vector<UIElement*> raycastUI(Vec2 screen) const;
    bool isPointerOverUI() const;
    bool isPointerOverUI(int fingerId) const;

    // Writes a PNG after frame `frame` is drawn.
    void screenshotAtFrame(std::string path, uint64_t frame);
    bool screenshotPending() const { return !shotPath_.empty(); }
    // Draws the current state and reads it back; empty without a target.
    Image capture();
    bool captureTo(const std::string& path);

    void onInput(World& world) override;
    void onPresent(World& world) override;
    void onSceneUnloaded(World& world) override;

private:
    void attachTarget(std::unique_ptr<RenderTarget> target);
    void pumpWindowEvents();
    void handleTaps();
    Button* buttonAt(Vec2 screen) const;
    void advanceAnimators();
    void draw();
    // Fills and returns uiOrder_.
    const std::vector<UIElement*>& uiDrawOrder() const;

    World& world_;
    Input input_;
    TweenRunner& tweens_;
    std::optional<InputScript> script_;
    bool windowInputIgnored_ = false;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    EntityRef pressedButton_;
    std::string shotPath_;
    uint64_t shotFrame_ = 0;
    // Lists rebuilt every frame, kept so that their memory is reused.
    mutable std::vector<Camera*> cameras_;
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<UIElement*> uiOrder_;
    std::vector<Animator*> animators_;
    std::vector<Renderer*> renderers_;
};

}  // namespace engine
