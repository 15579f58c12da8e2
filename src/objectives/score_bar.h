#pragma once
// The shared score as a horizontal fill bar. The score runs from -100 (the
// enemy wins) to +100 (the player wins); shifted by 100 it is shown as a
// fraction of `maxScore`, so an even battle fills half the bar. The bar can
// take its colour from a gradient, write its value as text, and sets the
// animator's bool "loosing" while the fraction is 0.5 or less (an even score
// counts as losing). It changes only on score events; until the first one it
// keeps its authored look.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "objectives/sugar_manager.h"
#include "engine/animation/fwd.h"
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/render/gradient.h"
#include "engine/core/math.h"
#include "engine/ui/fwd.h"

namespace game {

class ScoreBar : public engine::Component {
public:
    enum class ColorMode { Single = 0, Gradient = 1 };
    enum class DisplayText { Disabled = 0, Percentage = 1, CurrentValue = 2, CurrentAndMaxValues = 3 };

    float maxScore = 200;  // the full width of the bar in score units
    engine::Ref<engine::UIImage> barImage;  // without it the bar does nothing
    ColorMode colorMode = ColorMode::Single;
    engine::Color barColor = engine::Color::white();
    engine::Gradient barGradient;
    DisplayText displayText = DisplayText::Disabled;
    engine::Ref<engine::UIText> barText;  // without it no text is written
    std::string additionalText;           // written before the value

    float GetCurrentFraction() const { return _currentFraction; }
    void UpdateBar(float currentValue, float maxValue);
    // Each takes effect only in its own colour mode and with a bar image.
    void UpdateColor(engine::Color targetColor);
    void UpdateColor(const engine::Gradient& targetGradient);
    void UpdateTextColor(engine::Color targetColor);

    void onStart() override;
    void onDestroy() override;

    static const engine::FieldTable<ScoreBar> fields;

private:
    void ScoreUpdate(float newScore);
    void DisplayTextHandler();
    void UpdateGradient();

    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<SugarManager> sugarManager_;  // whose score event this bar listens to
    float _currentFraction = 1;  // 0..1, as last shown
    float _maxValue = 0;         // as passed to the last UpdateBar
    float targetFill = 0;        // kept equal to _currentFraction
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::ScoreBar::ColorMode> {
    static constexpr std::array<std::pair<game::ScoreBar::ColorMode, std::string_view>, 2> values{{
        {game::ScoreBar::ColorMode::Single, "Single"},
        {game::ScoreBar::ColorMode::Gradient, "Gradient"},
    }};
};
template <>
struct EnumNames<game::ScoreBar::DisplayText> {
    static constexpr std::array<std::pair<game::ScoreBar::DisplayText, std::string_view>, 4> values{{
        {game::ScoreBar::DisplayText::Disabled, "Disabled"},
        {game::ScoreBar::DisplayText::Percentage, "Percentage"},
        {game::ScoreBar::DisplayText::CurrentValue, "CurrentValue"},
        {game::ScoreBar::DisplayText::CurrentAndMaxValues, "CurrentAndMaxValues"},
    }};
};
}  // namespace engine
