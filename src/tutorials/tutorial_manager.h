#pragma once
// Runs the steps of a tutorial scene in the order of their numbers, from 0:
// shows the current step's explanation, starts the step and moves to the next
// number when the step reports completion. At the first number without a
// step the sequence ends: "Level complete! Proceed to next level" and a fade
// to the scene after this one in the build list. One manager per scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class UIText;
class World;
}

namespace game {

class LevelChanger;
class Tutorial;

class TutorialManager : public engine::Component {
public:
    static constexpr const char* k_CompletedAllTutorials = "Level complete! Proceed to next level";

    // The scene's manager, looked up again when the one known is gone; none,
    // with "There is no TutManager!" in the log, when the scene has none.
    static TutorialManager* Instance(engine::World& world);

    void onStart() override;

    // Makes step `i_CurrentOrder` current and starts it; ends the sequence
    // when there is no such step.
    void SetNextTutorial(int i_CurrentOrder);
    // The step after the current one. Nothing once the sequence has ended,
    // so that a late completion neither restarts it nor fades a second time.
    void CompletedTutorial();
    void CompletedAllTutorials();
    // The last registered step with that number, or none.
    Tutorial* GetTutorialById(int i_RequestedId) const;

    Tutorial* CurrentTutorial() const;
    engine::UIText* ExplanationText() const;
    const std::vector<engine::Ref<Tutorial>>& TutorialList() const { return m_TutorialList; }
    // A step's creation hook; a step present twice (authored and registered) is the same step.
    void addTutorial(Tutorial& step);

    static const engine::FieldTable<TutorialManager> fields;

private:
    void showText(const std::string& text) const;

    std::vector<engine::Ref<Tutorial>> m_TutorialList;
    engine::Ref<engine::UIText> m_ExplanationText;
    engine::Ref<Tutorial> m_CurrentTutorial;
    engine::Ref<LevelChanger> m_LevelChanger;  // the fading scene changer
};

}  // namespace game
