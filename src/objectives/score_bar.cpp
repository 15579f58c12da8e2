/*
 * Listens to the SugarManager's score event and turns each score into a fill fraction that drives
 * the image, the gradient colour, the text and the animator flag. ScoreUpdate shifts the score and
 * calls UpdateBar, which has to store the fraction and the maximum before UpdateGradient and
 * DisplayTextHandler read them. The colour setters work between score events and leave the
 * fraction alone. onStart and onDestroy pair the subscription.
 */
#include "objectives/score_bar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/animation/animator.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

namespace {

// Fixed point without decimals, halves rounded away from zero.
std::string noDecimals(float value) { return fmt::format("{:.0f}", std::round(static_cast<double>(value))); }

}  // namespace

const engine::FieldTable<ScoreBar> ScoreBar::fields{
    engine::field("maxScore", &ScoreBar::maxScore),
    engine::field("barImage", &ScoreBar::barImage),
    engine::field("colorMode", &ScoreBar::colorMode),
    engine::field("barColor", &ScoreBar::barColor),
    engine::field("barGradient", &ScoreBar::barGradient),
    engine::field("displayText", &ScoreBar::displayText),
    engine::field("barText", &ScoreBar::barText),
    engine::field("additionalText", &ScoreBar::additionalText),
};

void ScoreBar::onStart() {
    m_Animator = engine::refTo(entity().getComponent<engine::Animator>());
    if (!m_Animator) engine::logError("ScoreBar on " + entity().name() + ": no animator; the losing flag is not shown");
    SugarManager* manager = SugarManager::inScene(world());
    if (!manager) {
        engine::logError("ScoreBar on " + entity().name() + ": no SugarManager; the bar shows no score");
        return;
    }
    manager->OnScoreChange.subscribe(this, &ScoreBar::ScoreUpdate);
    // Kept only once the bar has subscribed, so onDestroy has a manager to unsubscribe from just
    // when there is a subscription to end.
    sugarManager_ = engine::refTo(manager);
    // An even start keeps the bar as the scene draws it; a level that starts
    // with the score on one side shows it from the first frame.
    if (manager->windMill != 0) ScoreUpdate(manager->windMill);
}

void ScoreBar::onDestroy() {
    // The manager may outlive the bar; it must not call a destroyed one.
    if (SugarManager* manager = sugarManager_.get()) manager->OnScoreChange.unsubscribe(this, &ScoreBar::ScoreUpdate);
}

// Moves the range -100..100 to 0..200: a score of 20 becomes 120, which fills 0.6 of the bar when
// maxScore is 200.
void ScoreBar::ScoreUpdate(float newScore) { UpdateBar(newScore + 100, maxScore); }

void ScoreBar::UpdateBar(float currentValue, float maxValue) {
    engine::UIImage* image = barImage.get();
    // Returns before anything is stored, so without an image the text, the flag and
    // GetCurrentFraction do not follow the score either.
    if (!image) return;
    _maxValue = maxValue;
    // The score can pass its end value, since the manager adds whole pickups without a limit: 95
    // plus 20 arrives here as 215, and 215 / 200 = 1.075 is cut to 1.
    float fraction = std::clamp(currentValue / maxValue, 0.0f, 1.0f);
    targetFill = _currentFraction = fraction;
    image->setFillAmount(fraction);
    UpdateGradient();
    DisplayTextHandler();
    engine::logMessage(fmt::format("{}", fraction));
    if (engine::Animator* animator = m_Animator.get()) animator->setBool("loosing", fraction <= 0.5f);
}

void ScoreBar::UpdateGradient() {
    if (colorMode != ColorMode::Gradient) return;
    if (engine::UIImage* image = barImage.get()) image->setColor(barGradient.evaluate(_currentFraction));
}

void ScoreBar::DisplayTextHandler() {
    engine::UIText* text = barText.get();
    if (displayText == DisplayText::Disabled || !text) return;
    switch (displayText) {
        case DisplayText::Percentage:
            text->setText(additionalText + noDecimals(_currentFraction * 100) + "%");
            break;
        case DisplayText::CurrentValue:
            // Worked out from the clamped fraction, not from the value passed in, so the text
            // stays between 0 and the maximum: 0.6 of 200 shows 120.
            text->setText(additionalText + noDecimals(_currentFraction * _maxValue));
            break;
        case DisplayText::CurrentAndMaxValues:
            // The maximum is not rounded: 200.5 keeps its decimal while the current value beside
            // it is shown whole.
            text->setText(additionalText + noDecimals(_currentFraction * _maxValue) + " / " + fmt::format("{}", _maxValue));
            break;
        // Already ruled out by the return above; listed so that the switch names every mode.
        case DisplayText::Disabled:
            break;
    }
}

void ScoreBar::UpdateColor(engine::Color targetColor) {
    engine::UIImage* image = barImage.get();
    if (colorMode != ColorMode::Single || !image) return;
    // Stored only after both checks pass, so a call that cannot be shown leaves the authored
    // colour in place.
    barColor = targetColor;
    image->setColor(targetColor);
}

void ScoreBar::UpdateColor(const engine::Gradient& targetGradient) {
    if (colorMode != ColorMode::Gradient || !barImage.get()) return;
    barGradient = targetGradient;
    // Recolours the image at once for the fraction last shown, instead of waiting for the next
    // score event.
    UpdateGradient();
}

void ScoreBar::UpdateTextColor(engine::Color targetColor) {
    engine::UIText* text = barText.get();
    if (displayText != DisplayText::Disabled && text) text->setColor(targetColor);
}

}  // namespace game
