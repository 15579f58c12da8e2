/*
 * Runs the input and the picture of a world, frame by frame. onInput gathers window and script
 * events into one Input, opens its frame and turns a press and release into a button click.
 * onPresent advances animators and tweens, then draws if the target calls for it: renderers far to
 * near, the UI over them, the arrival bar last. Hit tests walk the UI's drawing order backwards,
 * so what is seen on top is hit first. The camera, canvas and UI lists are shared scratch memory
 * that the next search overwrites.
 */
#include "engine/presentation/presentation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/render_painter.h"
#include "engine/render/render_target.h"
#include "engine/render/render_textures.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_element.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/presentation/arrival_bar.h"

namespace engine {
namespace {

// Components in the order of their creation, as the searches find them: the
// last key of the sorts below, which thus need no buffer to be stable.
bool createdFirst(const Component* a, const Component* b) { return a->serial() < b->serial(); }

// Depth for the drawing order, far first; a depth that is not a number sorts
// as nearest, so that the order stays a strict one.
float depthOf(const Renderer* r) {
    float z = r->entity().position().z;
    return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z;
}

}  // namespace

Presentation::Presentation(World& world, TweenRunner& tweens) : world_(world), tweens_(tweens) {}

Presentation::~Presentation() {
    // Textures belong to the renderer: they go first.
    texts_.reset();
    textures_.reset();
    target_.reset();
}

Presentation& Presentation::of(World& world) {
    // Throws instead of giving null, so callers can use the result unchecked.
    Presentation* p = world.system<Presentation>();
    if (!p) throw std::logic_error("the world has no presentation system");
    return *p;
}

void Presentation::attachTarget(std::unique_ptr<RenderTarget> target) {
    // The caches hold textures of the old target's renderer, so they go before it is replaced, and
    // new ones are built on the new renderer. The three pointers are set together, which lets draw
    // rely on a check of target_ alone.
    texts_.reset();
    textures_.reset();
    target_ = std::move(target);
    textures_ = std::make_unique<TextureCache>(target_->renderer(), world_.assets());
    texts_ = std::make_unique<TextCache>(target_->renderer(), world_.assets());
}

void Presentation::openOffscreen(int width, int height) { attachTarget(RenderTarget::offscreen(width, height)); }

void Presentation::openWindow(const std::string& title, int width, int height) {
    attachTarget(RenderTarget::window(title, width, height));
}

void Presentation::setWindowIcon(const std::string& picture) {
    if (!target_ || !target_->isWindow()) return;
    if (!target_->setIcon(world_.assets().fullPath(picture))) logError("no window icon: cannot read " + picture);
}

Vec2 Presentation::screenSize() const {
    if (!target_) return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
    return {static_cast<float>(target_->width()), static_cast<float>(target_->height())};
}

std::optional<View> Presentation::mainView() const {
    // The first enabled camera in the order of the search wins. The list stays in cameras_, where
    // draw reads it again for the background colour.
    world_.findComponents(cameras_);
    for (Camera* c : cameras_)
        if (c->enabled()) return View{viewport(), c->entity().position().xy(), c->orthographicSize};
    return std::nullopt;
}

// ---------------------------------------------------------------- input

void Presentation::onInput(World& world) {
    // Window events come first, then the script's; both must be in before beginFrame, as the
    // queries for this frame follow it.
    pumpWindowEvents();
    if (script_) {
        // Without an enabled camera there is no view, and the mapping answers a world position
        // with nullopt.
        std::optional<View> view = mainView();
        script_->deliver(world.clock().frameCount(), world.clock().gameClock(),
                         [&](Vec2 p) { return view ? std::optional<Vec2>(view->worldToScreen(p)) : std::nullopt; },
                         input_);
    }
    input_.beginFrame();
    // Through the queue, so that a recording keeps them and a script can play them.
    for (bool gained : input_.focusChangesThisFrame()) world.notifyApplicationFocus(gained);
    handleTaps();
}

namespace {

// The field in pixels of the reference portrait screen.
ScreenRect referenceField() {
    return {0, 0, static_cast<float>(Presentation::kDefaultWidth), static_cast<float>(Presentation::kDefaultHeight)};
}

// Linear on each axis; `from` must have a width and a height, as both are divided by. From a field
// at x 100, 1080 by 1920, to the 540 by 960 one, its middle (640, 960) becomes (270, 480).
Vec2 mapBetween(Vec2 p, const ScreenRect& from, const ScreenRect& to) {
    return {to.x + (p.x - from.x) * (to.w / from.w), to.y + (p.y - from.y) * (to.h / from.h)};
}

}  // namespace

void Presentation::playFieldScript(InputScript script) {
    // The viewport is read at each call and not once here, so positions still land rightly after
    // the window changes size.
    script.setScreenMapping([this](Vec2 p) { return mapBetween(p, referenceField(), viewport()); });
    playScript(std::move(script));
}

void Presentation::recordInput(InputListener listener) {
    input_.setListener([this, listener = std::move(listener)](const InputEvent& e) {
        // The inverse of playFieldScript's mapping, done on a copy: the input itself keeps screen
        // pixels.
        InputEvent inField = e;
        inField.position = mapBetween(e.position, viewport(), referenceField());
        listener(world_.clock().frameCount(), inField);
    });
}

void Presentation::pumpWindowEvents() {
    if (!target_ || !target_->isWindow()) return;
    using Kind = InputEvent::Kind;
    Vec2 size = screenSize();
    // The mouse comes in window points, the field is laid out in pixels.
    float pixelsPerPoint = target_->pixelsPerPoint();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Size changes pass even when window input is ignored, or the target would keep its old
        // size and the field would be laid out wrongly.
        if (windowInputIgnored_ && e.type != SDL_QUIT &&
            !(e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            continue;
        switch (e.type) {
            case SDL_QUIT: world_.requestQuit("window closed"); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Read again at once, because later events in this same loop are placed with
                    // the new size and scale.
                    target_->refreshSize();
                    size = screenSize();
                    pixelsPerPoint = target_->pixelsPerPoint();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // A page's tab put away is hidden without losing the focus.
                    input_.queue({Kind::FocusLost, {}, 0});
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    input_.queue({Kind::FocusGained, {}, 0});
                }
                break;
            // Phones tell of being put away and brought back by these application events, which
            // count as focus changes too.
            case SDL_APP_WILLENTERBACKGROUND: input_.queue({Kind::FocusLost, {}, 0}); break;
            case SDL_APP_DIDENTERFOREGROUND: input_.queue({Kind::FocusGained, {}, 0}); break;
            case SDL_KEYDOWN:
                // Repeats of a held key are left out, so one press gives one Back.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    input_.queue({Kind::Back, {}, 0});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as touches; the library's copies of them as mouse events are dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // At 2 pixels a point, a click at (100, 50) is queued at (200, 100).
                input_.queue({e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                              Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)} * pixelsPerPoint, 0});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input_.queue({Kind::PointerMove,
                              Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} * pixelsPerPoint, 0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Kind kind = e.type == SDL_FINGERDOWN ? Kind::TouchDown : e.type == SDL_FINGERUP ? Kind::TouchUp : Kind::TouchMove;
                // SDL gives touches as shares of the window, so they are scaled by the pixel size
                // and not by pixelsPerPoint: (0.5, 0.25) in 1080 by 1920 is (540, 480).
                input_.queue({kind, {e.tfinger.x * size.x, e.tfinger.y * size.y}, static_cast<int64_t>(e.tfinger.fingerId)});
                break;
            }
            default: break;
        }
    }
}

Button* Presentation::buttonAt(Vec2 screen) const {
    std::vector<UIElement*> hits = raycastUI(screen);
    if (hits.empty()) return nullptr;
    // Only the topmost hit counts, so an element without a usable button blocks any button beneath
    // it. The search goes up from the element, so a label or picture inside a button leads to that
    // button.
    Button* b = hits.front()->entity().getComponentInParent<Button>();
    return b && b->enabled() && b->interactable ? b : nullptr;
}

// A tap is a press and a release over the same button.
void Presentation::handleTaps() {
    // The press is handled before the release, so that both falling in one frame still make a tap.
    if (input_.pointerPressedThisFrame()) {
        Button* b = buttonAt(input_.pointerPosition());
        pressedButton_ = b ? b->entityRef() : EntityRef{};
    }
    if (!input_.pointerReleasedThisFrame()) return;
    Entity* pressed = pressedButton_.get();
    // Forgotten before the click, so one press gives at most one click. A press over no button
    // left an empty reference, which matches no button at the release.
    pressedButton_ = {};
    Button* b = buttonAt(input_.pointerPosition());
    if (b && pressed == &b->entity()) b->click();
}

// ---------------------------------------------------------------- UI

const std::vector<UIElement*>& Presentation::uiDrawOrder() const {
    std::vector<UIElement*>& order = uiOrder_;
    world_.findComponents(order);
    // Elements that have a canvas are taken out here and come back through the walk below, in tree
    // order. Those without one stay at the front and are drawn under every canvas.
    std::erase_if(order, [](UIElement* e) { return !e->enabled() || e->canvas(); });
    world_.findComponents(canvases_);
    std::erase_if(canvases_, [](Canvas* c) { return !c->enabled(); });
    // A sort that needs no buffer, in the order a stable sort of the search gives.
    std::sort(canvases_.begin(), canvases_.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : createdFirst(a, b);
    });
    // Parent before children, so children are drawn over their parent, and later siblings over
    // earlier ones.
    auto visit = [&](auto& self, const Entity& e) -> void {
        e.forEachComponent<UIElement>([&](UIElement& element) {
            if (element.enabled()) order.push_back(&element);
        });
        for (EntityRef ref : e.children()) {
            Entity* child = ref.get();
            // A child with its own Canvas is left to that canvas's turn in canvases_, by its own
            // sortingOrder; if that canvas is disabled, its whole branch stays out. An inactive
            // child also cuts off everything below it.
            if (child && child->activeSelf() && !child->getComponent<Canvas>()) self(self, *child);
        }
    };
    for (Canvas* c : canvases_) visit(visit, c->entity());
    return order;
}

std::vector<UIElement*> Presentation::raycastUI(Vec2 screen) const {
    std::optional<View> view = mainView();
    ScreenRect vp = viewport();
    const std::vector<UIElement*>& order = uiDrawOrder();
    std::vector<UIElement*> hits;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!(*it)->raycastTarget) continue;
        // An element without a placement cannot be hit, just as draw skips it.
        std::optional<UIPlacement> at = (*it)->placement(vp, view ? &*view : nullptr);
        if (at && at->rect.contains(screen)) hits.push_back(*it);
    }
    return hits;
}

bool Presentation::isPointerOverUI() const { return !raycastUI(input_.pointerPosition()).empty(); }

bool Presentation::isPointerOverUI(int fingerId) const {
    const Touch* t = input_.touchByFingerId(fingerId);
    // A finger that is not known counts as not over the UI.
    return t && !raycastUI(t->position).empty();
}

// ---------------------------------------------------------------- frames

void Presentation::advanceAnimators() {
    double dt = world_.clock().frameTime();
    world_.findComponents(animators_);
    for (Animator* a : animators_)
        if (a->enabled()) a->advance(dt);
}

void Presentation::onPresent(World& world) {
    // Animators and tweens advance before the checks of the target, so they run the same whether
    // or not a picture is drawn.
    advanceAnimators();
    tweens_.advance(world.clock().frameTime(), world.clock().frameCount());
    if (!target_) return;
    // At the frame asked for or later, so a request for a frame already past is met at the next
    // present.
    bool shotDue = screenshotPending() && world.clock().frameCount() >= shotFrame_;
    if (!target_->isWindow() && !shotDue) return;
    draw();
    if (shotDue) {
        // Read before present, after which SDL no longer vouches for the drawn pixels. Clearing
        // the path is what ends the request.
        savePng(target_->readPixels(), shotPath_);
        shotPath_.clear();
    }
    target_->present();
}

// A press begun in the old scene must not end as a click in the next.
void Presentation::onSceneUnloaded(World&) { pressedButton_ = {}; }

void Presentation::screenshotAtFrame(std::string path, uint64_t frame) {
    // There is room for one request: a second call before the shot is taken replaces the first.
    shotPath_ = std::move(path);
    shotFrame_ = frame;
}

Image Presentation::capture() {
    if (!target_) return {};
    // Draws the state as it stands, without advancing time or presenting.
    draw();
    return target_->readPixels();
}

bool Presentation::captureTo(const std::string& path) {
    Image image = capture();
    if (image.empty()) {
        logError("No picture to write to " + path + ": nothing is drawn without a render target");
        return false;
    }
    return savePng(image, path);
}

void Presentation::draw() {
    SDL_Renderer* r = target_->renderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);  // the letterbox bars
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
    ScreenRect vp = viewport();
    SDL_Rect clip{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                  static_cast<int>(std::lround(vp.w)), static_cast<int>(std::lround(vp.h))};
    // From here on drawing is cut to the field, so that nothing spills onto the letterbox bars.
    SDL_RenderSetClipRect(r, &clip);
    std::optional<View> view = mainView();
    Painter painter(r, *textures_, *texts_, view ? &*view : nullptr);
    // Without a view the background and the renderers are skipped, while the UI is still asked for
    // placements, with a null view.
    if (view) {
        for (Camera* c : cameras_)  // as mainView found them
            if (c->enabled()) {
                painter.rect(vp, c->backgroundColor);
                break;
            }
        world_.findComponents(renderers_);
        std::erase_if(renderers_, [](Renderer* x) { return !x->enabled() || !x->visible; });
        std::sort(renderers_.begin(), renderers_.end(), [](Renderer* a, Renderer* b) {
            float za = depthOf(a), zb = depthOf(b);
            // Depth decides first, then `order`, then age: z 5 is drawn before z 1 whatever their
            // orders, and at equal z order 0 lies under order 1.
            return za != zb ? za > zb : a->order != b->order ? a->order < b->order : createdFirst(a, b);
        });
        for (Renderer* x : renderers_) x->draw(painter);
    }
    for (UIElement* e : uiDrawOrder())
        if (std::optional<UIPlacement> at = e->placement(vp, view ? &*view : nullptr)) e->drawUI(painter, *at);
    // Drawn last, so that its backdrop dims the scene and the UI alike.
    if (world_.scenes().waitingForFiles()) drawArrivalBar(painter, vp, world_.assets().arriving().shareIn());
    SDL_RenderSetClipRect(r, nullptr);
    texts_->endFrame();
}

}  // namespace engine
