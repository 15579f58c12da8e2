// Touch comfort on a phone, measured in the scenes of the build list as a
// player meets them: every control a finger can reach and every unit on the
// field, in the menus' states (the settings panel, every card's menu) and the
// battles' (under way, paused, won, lost).
//
// The phone: 1080 x 2340 pixels on 2.65 x 5.74 inches, 1080 / 2.65 = 407.5
// and 2340 / 5.74 = 407.7 pixels per inch; counted here at 409 ppi, a little
// finer and so a little stricter. The 540 x 960 reference canvas fits that
// screen by its width: 1080 / 540 = 2 phone pixels per reference pixel (960
// rows become 1920 of the 2340, the rest is letterbox). One reference pixel
// is 2 / 409 in = 0.1242 mm, so
//   9 mm, a fingertip (48 dp is 7.6 mm: 9 mm is the stricter) = 72.5 px,
//   2 mm between two controls                                 = 16.1 px,
// and with the battle camera's 96 pixels per world unit 9 mm is 0.755 units.
// The notch: the battle HUD and every control keep out of the top 40 pixels.
// A thumb reaches the lower half: the end panel's controls lie below y 480.
//
// A control is an active, interactable button that a tap can reach, other
// than an invisible catch area (the collection's background, a card menu's
// band). Its tap area is where a tap reaches it: the rectangles of the UI
// raycast targets that lead to it, less whatever is drawn over them (the
// engine's own UI ray cast decides what lies on top).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/anim_controller.h"
#include "engine/core/entity.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "foundation/global_code_settings.h"
#include "objectives/end_game.h"
#include "objectives/sugar_manager.h"
#include "objectives/timer_countdown.h"
#include "progress/menu_screen.h"
#include "scenes/pointer_probe.h"
#include "units/hero_unit.h"

using engine::ScreenRect;
using testing_support::MenuScreen;

namespace {

constexpr double kPhonePpi = 409;
constexpr double kPhonePixelsPerReferencePixel = 1080.0 / 540.0;
constexpr double kMmPerPixel = kPhonePixelsPerReferencePixel / kPhonePpi * 25.4;
constexpr double kMinTapMm = 9, kMinGapMm = 2;
constexpr double kMinTapPixels = kMinTapMm / kMmPerPixel;  // 72.5
constexpr double kMinGapPixels = kMinGapMm / kMmPerPixel;  // 16.1
constexpr float kNotchPixels = 40;
constexpr float kScreenWidth = 540, kScreenHeight = 960;

std::string mm(double pixels) { return fmt::format("{:.1f} mm", pixels * kMmPerPixel); }
std::string size(const ScreenRect& r) { return fmt::format("{:.0f}x{:.0f} px ({} x {})", r.w, r.h, mm(r.w), mm(r.h)); }

std::string pathOf(const engine::Entity& e) { return e.parent() ? pathOf(*e.parent()) + "/" + e.name() : e.name(); }

// ------------------------------------------------------------ rectangles

bool intersect(const ScreenRect& a, const ScreenRect& b, ScreenRect* out = nullptr) {
    float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    float r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (r <= l || bottom <= t) return false;
    if (out) *out = {l, t, r - l, bottom - t};
    return true;
}

// 0 when they touch or overlap.
double gapBetween(const ScreenRect& a, const ScreenRect& b) {
    double dx = std::max({0.0, double(a.x) - (b.x + b.w), double(b.x) - (a.x + a.w)});
    double dy = std::max({0.0, double(a.y) - (b.y + b.h), double(b.y) - (a.y + a.h)});
    return std::hypot(dx, dy);
}

// What is left of `a` outside `cut`: up to four pieces.
std::vector<ScreenRect> subtract(const ScreenRect& a, const ScreenRect& cut) {
    ScreenRect in;
    if (!intersect(a, cut, &in)) return {a};
    std::vector<ScreenRect> out;
    auto keep = [&out](ScreenRect r) {
        if (r.w > 0 && r.h > 0) out.push_back(r);
    };
    keep({a.x, a.y, a.w, in.y - a.y});                                  // above
    keep({a.x, in.y + in.h, a.w, a.y + a.h - (in.y + in.h)});           // below
    keep({a.x, in.y, in.x - a.x, in.h});                                // left
    keep({in.x + in.w, in.y, a.x + a.w - (in.x + in.w), in.h});         // right
    return out;
}

ScreenRect boundsOf(const std::vector<ScreenRect>& rects) {
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (const ScreenRect& x : rects) {
        l = std::min(l, x.x), t = std::min(t, x.y), r = std::max(r, x.x + x.w), b = std::max(b, x.y + x.h);
    }
    return rects.empty() ? ScreenRect{} : ScreenRect{l, t, r - l, b - t};
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool fillsTheScreen(const ScreenRect& r) { return r.w >= kScreenWidth && r.h >= kScreenHeight; }

// ------------------------------------------------------------ the UI as a finger meets it

struct Target {
    engine::UIElement* element;
    ScreenRect rect;
    engine::Button* button;  // the button a tap here reaches, or none
};

struct Control {
    engine::Button* button;
    std::vector<Target> targets;
    std::vector<ScreenRect> reachable;  // the tap area, in pieces
    std::string name() const { return pathOf(button->entity()); }
    ScreenRect tapRect() const {
        std::vector<ScreenRect> rects;
        for (const Target& t : targets) rects.push_back(t.rect);
        return boundsOf(rects);
    }
    // The largest piece: what a finger can aim at.
    ScreenRect largestPiece() const {
        ScreenRect best{};
        for (const ScreenRect& r : reachable)
            if (std::min(r.w, r.h) > std::min(best.w, best.h)) best = r;
        return best;
    }
};

class TouchMap {
public:
    explicit TouchMap(MenuScreen& screen) : screen_(screen) {
        std::optional<engine::View> view = screen.presentation.mainView();
        for (engine::UIElement* e : screen.world.findComponents<engine::UIElement>()) {
            if (!e->enabled() || !e->raycastTarget) continue;
            auto at = e->placement(screen.presentation.viewport(), view ? &*view : nullptr);
            ScreenRect onScreen;
            if (!at || !intersect(at->rect, {0, 0, kScreenWidth, kScreenHeight}, &onScreen)) continue;
            engine::Button* b = e->entity().getComponentInParent<engine::Button>();
            if (b && !(b->enabled() && b->interactable)) b = nullptr;
            targets_.push_back({e, onScreen, b});
        }
        std::map<engine::Button*, Control> byButton;
        for (const Target& t : targets_)
            if (t.button) byButton.try_emplace(t.button, Control{t.button, {}, {}}).first->second.targets.push_back(t);
        for (auto& [button, control] : byButton) {
            if (isCatchArea(control)) continue;
            for (const Target& t : control.targets) {
                std::vector<ScreenRect> pieces{t.rect};
                for (const Target& u : targets_)
                    if (u.button != button && drawnOver(u, t)) pieces = cut(pieces, u.rect);
                control.reachable.insert(control.reachable.end(), pieces.begin(), pieces.end());
            }
            if (!control.reachable.empty()) controls_.push_back(control);
        }
    }

    const std::vector<Control>& controls() const { return controls_; }

private:
    // Nothing of it shows: a catch of the taps beside the real controls.
    static bool isCatchArea(const Control& c) { return !shows(c.button->entity(), c.button->entity()); }

    // Whether anything of the button's own shows: a coloured element or a
    // text, not counting nested buttons and overlays with their own canvas.
    static bool shows(const engine::Entity& e, const engine::Entity& button) {
        if (!e.activeInHierarchy()) return false;
        if (&e != &button && (e.getComponent<engine::Button>() || e.getComponent<engine::Canvas>())) return false;
        for (auto* element : e.getComponents<engine::UIElement>()) {
            auto* text = dynamic_cast<engine::UIText*>(element);
            if (element->enabled() && element->color.a > 0 && (!text || !text->text.empty())) return true;
        }
        for (const engine::EntityRef& child : e.children())
            if (const engine::Entity* ch = child.get(); ch && shows(*ch, button)) return true;
        return false;
    }

    bool drawnOver(const Target& over, const Target& under) const {
        ScreenRect both;
        if (!intersect(over.rect, under.rect, &both)) return false;
        auto hits = screen_.presentation.raycastUI({both.x + both.w / 2, both.y + both.h / 2});
        auto first = std::find_if(hits.begin(), hits.end(), [&](engine::UIElement* e) {
            return e == over.element || e == under.element;
        });
        return first != hits.end() && *first == over.element;
    }

    static std::vector<ScreenRect> cut(const std::vector<ScreenRect>& pieces, const ScreenRect& by) {
        std::vector<ScreenRect> out;
        for (const ScreenRect& p : pieces)
            for (const ScreenRect& left : subtract(p, by)) out.push_back(left);
        return out;
    }

    MenuScreen& screen_;
    std::vector<Target> targets_;
    std::vector<Control> controls_;
};

// ------------------------------------------------------------ units

// The opaque extent (alpha at least one half) of a picture, in picture pixels.
ScreenRect opaqueExtent(const std::string& fullPath) {
    static std::map<std::string, ScreenRect> cache;
    if (auto it = cache.find(fullPath); it != cache.end()) return it->second;
    engine::Image image = engine::loadPng(fullPath);
    int l = image.width, t = image.height, r = -1, b = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y).a >= 128) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    ScreenRect extent = r < 0 ? ScreenRect{} : ScreenRect{float(l), float(t), float(r - l + 1), float(b - t + 1)};
    return cache[fullPath] = extent;
}

float worldScale(const engine::Entity& e) {
    float s = 1;
    for (const engine::Entity* at = &e; at; at = at->parent())
        s *= std::max(std::abs(at->localScale().x), std::abs(at->localScale().y));
    return s;
}

// The largest side of the unit's standing and walking frames, in world units.
float spriteExtent(engine::World& world, const game::HeroUnit& unit) {
    auto* animator = unit.entity().getComponent<engine::Animator>();
    auto* sprite = unit.entity().getComponentInChildren<engine::SpriteRenderer>();
    if (!animator || !animator->controller || !sprite) return 0;
    float largest = 0;
    for (const engine::AnimState& state : animator->controller->states) {
        if (state.name.rfind("Idle", 0) != 0 && state.name.rfind("Walk", 0) != 0) continue;
        for (const engine::PictureRef& frame : state.frames) {
            ScreenRect opaque = opaqueExtent(world.assets().fullPath(frame.path));
            largest = std::max({largest, opaque.w, opaque.h});
        }
    }
    return largest / sprite->pixelsPerUnit * worldScale(sprite->entity());
}

// The radius, in world units, of the widest circle a press on which counts as
// a press on the unit: a circle of the pointer's layers on the unit's body.
float tapRadiusOf(engine::World& world, const game::HeroUnit& unit) {
    uint32_t mask = world.assets().layers().mask(game::GlobalCodeSettings::Layers_Mouse_RayCast_Relate);
    float widest = 0;
    for (auto* circle : unit.entity().getComponentsInChildren<engine::CircleCollider2D>()) {
        const engine::Entity& e = circle->entity();
        auto* body = e.getComponentInParent<engine::Rigidbody2D>();
        if (!circle->enabled() || !e.activeInHierarchy() || !(engine::Layers::bit(e.layer()) & mask)) continue;
        if (body && &body->entity() == &unit.entity()) widest = std::max(widest, circle->radius() * worldScale(e));
    }
    return widest;
}

// ------------------------------------------------------------ the checks

// What a state shows: a menu, a battle's HUD over panels that hide the
// field, or the HUD over the field with its units.
enum class Seen { Menu, Hud, Field };

struct Smallest {
    std::string control;
    ScreenRect piece{0, 0, 1e9f, 1e9f};
    std::string pair;
    double gap = 1e9;
};

class Checks {
public:
    Checks(MenuScreen& screen, std::string where, Seen seen) : screen_(screen), where_(std::move(where)), seen_(seen) {}

    void run() {
        TouchMap map(screen_);
        for (const Control& c : map.controls()) checkControl(c);
        const auto& cs = map.controls();
        for (size_t i = 0; i < cs.size(); ++i)
            for (size_t j = i + 1; j < cs.size(); ++j) checkPair(cs[i], cs[j]);
        if (seen_ != Seen::Menu) checkHud();
        if (seen_ == Seen::Field) checkUnits();
        if (smallest_.control.empty()) return;
        std::cout << fmt::format("[touch] {}: smallest {} {}", where_, smallest_.control, size(smallest_.piece));
        if (!smallest_.pair.empty())
            std::cout << fmt::format("; closest {} {:.0f} px ({})", smallest_.pair, smallest_.gap, mm(smallest_.gap));
        std::cout << "\n";
    }

private:
    void fail(const std::string& what) { ADD_FAILURE() << where_ << ": " << what; }

    void checkControl(const Control& c) {
        ScreenRect piece = c.largestPiece();
        if (std::min(piece.w, piece.h) < std::min(smallest_.piece.w, smallest_.piece.h))
            smallest_.control = c.name(), smallest_.piece = piece;
        if (piece.w < kMinTapPixels || piece.h < kMinTapPixels)
            fail(fmt::format("{}: tap area {}, under {} mm", c.name(), size(piece), kMinTapMm));
        ScreenRect tap = c.tapRect();
        if (tap.y < kNotchPixels)
            fail(fmt::format("{}: reaches {:.0f} px into the notch band", c.name(), kNotchPixels - tap.y));
        if (c.button->entity().getComponentInParent<game::EndGame>() && tap.y < kScreenHeight / 2)
            fail(fmt::format("{}: top at {:.0f} px, above the thumb's half of the screen", c.name(), tap.y));
        checkPicturesInside(c.button->entity(), c, tap);
    }

    // Every picture of the control lies on its tap area.
    void checkPicturesInside(const engine::Entity& e, const Control& c, const ScreenRect& tap) {
        if (!e.activeInHierarchy()) return;
        if (&e != &c.button->entity() && (e.getComponent<engine::Button>() || e.getComponent<engine::Canvas>())) return;
        if (auto* image = e.getComponent<engine::UIImage>(); image && image->enabled() && image->picture) {
            std::optional<engine::View> view = screen_.presentation.mainView();
            auto at = image->placement(screen_.presentation.viewport(), view ? &*view : nullptr);
            if (at && !inside(at->rect, tap))
                fail(fmt::format("{}: picture {} ({}) sticks out of the tap area ({})", c.name(), pathOf(e),
                                 size(at->rect), size(tap)));
        }
        for (const engine::EntityRef& child : e.children())
            if (const engine::Entity* ch = child.get()) checkPicturesInside(*ch, c, tap);
    }

    void checkPair(const Control& a, const Control& b) {
        const engine::Entity &ea = a.button->entity(), &eb = b.button->entity();
        if (ea.isDescendantOf(eb) || eb.isDescendantOf(ea)) return;  // a button on its own card
        double gap = 1e9;
        for (const ScreenRect& pa : a.reachable)
            for (const ScreenRect& pb : b.reachable) gap = std::min(gap, gapBetween(pa, pb));
        if (gap < smallest_.gap) smallest_.gap = gap, smallest_.pair = a.name() + " / " + b.name();
        if (gap < kMinGapPixels)
            fail(fmt::format("{} and {}: {:.1f} px ({}) apart, under {} mm", a.name(), b.name(), gap, mm(gap),
                             kMinGapMm));
    }

    // Nothing of the HUD under the notch: every piece of UI that shows,
    // except the overlays that dim the whole screen.
    void checkHud() {
        std::optional<engine::View> view = screen_.presentation.mainView();
        for (engine::UIElement* e : screen_.world.findComponents<engine::UIElement>()) {
            if (!e->enabled() || !e->canvas() || e->color.a == 0) continue;
            auto at = e->placement(screen_.presentation.viewport(), view ? &*view : nullptr);
            if (!at || fillsTheScreen(at->rect)) continue;
            if (at->rect.y < kNotchPixels)
                fail(fmt::format("HUD {} at {:.0f} px from the top, inside the notch band of {:.0f} px",
                                 pathOf(e->entity()), at->rect.y, kNotchPixels));
        }
    }

    void checkUnits() {
        std::optional<engine::View> view = screen_.presentation.mainView();
        if (!view) return;
        for (game::HeroUnit* unit : screen_.world.findComponents<game::HeroUnit>()) {
            std::string name = "unit " + unit->entity().name();
            float radius = tapRadiusOf(screen_.world, *unit);
            double diameter = 2 * radius * view->pixelsPerUnit();
            if (diameter < smallest_.piece.w && diameter < smallest_.piece.h)
                smallest_.control = name, smallest_.piece = {0, 0, float(diameter), float(diameter)};
            if (diameter < kMinTapPixels)
                fail(fmt::format("{}: tap circle {:.0f} px ({}) across, under {} mm", name, diameter, mm(diameter),
                                 kMinTapMm));
            float sprite = spriteExtent(screen_.world, *unit);
            if (2 * radius < sprite)
                fail(fmt::format("{}: tap circle {:.2f} units across, its sprite {:.2f}", name, 2 * radius, sprite));
            // The engine's pointer query at the circle's rim finds the unit there.
            engine::Vec2 rim = unit->entity().position().xy() + engine::Vec2{radius * 0.98f, 0};
            if (!testing_support::pointerQueryFinds(screen_.world, rim, unit->entity()))
                fail(name + ": a press at the rim of its tap circle does not find it");
        }
    }

    MenuScreen& screen_;
    std::string where_;
    Seen seen_;
    Smallest smallest_;
};

// ------------------------------------------------------------ the states

void check(MenuScreen& screen, const std::string& where, Seen seen = Seen::Menu) {
    SCOPED_TRACE(where);
    Checks(screen, where, seen).run();
}

void setStore(MenuScreen& screen, const std::map<std::string, int>& values) {
    for (const auto& [key, value] : values) screen.t.prefs.setInt(key, value);
}

struct CollectionStore {
    const char* name;
    std::map<std::string, int> values;
};

const std::vector<CollectionStore> kCollectionStores{
    {"a first run", {}},
    {"every hero owned and upgradable", {{"Hero_3_Level", 1}, {"Hero_4_Level", 1}, {"Hero_5_Level", 1},
                                         {"xpLevel", 20}, {"coins", 5000}, {"isToLevel", 1}}},
    {"three heroes to buy", {{"xpLevel", 20}, {"coins", 5000}}},
};

void openBattle(MenuScreen& screen, const std::string& level) {
    setStore(screen, {{"player1", 0}, {"player2", 1}, {"player3", 2}});
    screen.world.scenes().loadNow(level);
    screen.t.runSeconds(3.5);  // the start countdown, in real time
}

void endBattle(MenuScreen& screen, float score) {
    screen.world.findComponent<game::SugarManager>()->OnScoreChange.raise(score);
    screen.world.findComponent<game::TimerCountdown>()->secondsLeft = 0;
    screen.t.run(2);
    ASSERT_TRUE(game::EndGame::findIn(screen.world)->entity().activeInHierarchy());
}

}  // namespace

TEST(TouchComfort, TheMenusControlsAreFingerSizedApartAndClearOfTheNotch) {
    {
        MenuScreen screen;
        screen.open("OpeningScene");
        check(screen, "OpeningScene");
        screen.open("HomeMenu");
        check(screen, "HomeMenu");
        screen.tap("Menu/SettingsButton");
        check(screen, "HomeMenu, settings open");
        screen.tap("Settings/ResetButton");
        check(screen, "HomeMenu, the reset's confirmation open");
    }
    for (const CollectionStore& store : kCollectionStores) {
        MenuScreen screen;
        setStore(screen, store.values);
        screen.open("ChooseHeroes");
        std::string where = fmt::format("ChooseHeroes ({})", store.name);
        check(screen, where);
        for (int id = 0; id < 6; ++id) {
            std::string card = fmt::format("Screen/Card{}", id);
            screen.tap(card + "/Portrait");
            check(screen, fmt::format("{}, the menu of Card{} open", where, id));
            screen.tap(card + "/Portrait");
        }
    }
}

TEST(TouchComfort, EveryBattlesControlsAndUnitsAreFingerSizedApartAndClearOfTheNotch) {
    for (int level = 1; level <= 10; ++level) {
        std::string name = fmt::format("Level{}", level);
        MenuScreen screen;
        openBattle(screen, name);
        check(screen, name + ", under way", Seen::Field);
        screen.tap("PauseMenu/PauseButton");
        check(screen, name + ", paused", Seen::Hud);
        screen.tap("PauseMenu/Menu/SettingsButton");
        check(screen, name + ", paused, settings open", Seen::Hud);
        screen.tap("PauseMenu/Settings/ResetButton");
        check(screen, name + ", paused, the reset's confirmation open", Seen::Hud);
        screen.tap("PauseMenu/Settings/Confirm/CancelButton");
        screen.tap("PauseMenu/Settings/CloseButton");
        screen.tap("PauseMenu/Menu/ResumeButton");
        endBattle(screen, 100);
        check(screen, name + ", won", Seen::Hud);
        openBattle(screen, name);
        endBattle(screen, -50);
        check(screen, name + ", lost", Seen::Hud);
    }
}

// The tutorials as a first run meets them: each battle with its panel and
// skip control over the field, each tutorial menu as it opens.
TEST(TouchComfort, TheTutorialsControlsAndUnitsAreFingerSizedApartAndClearOfTheNotch) {
    for (const char* name : {"Tutorial1.1", "Tutorial2", "Tutorial3.1"}) {
        MenuScreen screen;
        screen.world.scenes().loadNow(name);
        screen.t.runSeconds(1.5);  // the fade in
        check(screen, name, Seen::Field);
    }
    for (const char* name : {"TutorialHomeMenu", "TutorialChooseHeroes"}) {
        MenuScreen screen;
        screen.open(name);
        screen.t.runSeconds(1.5);
        check(screen, name);
    }
}
