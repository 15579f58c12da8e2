#pragma once
// One step of a tutorial scene: a number, an explanation and a condition that
// completes it. The scene's TutorialManager runs the steps in the order of
// their numbers; each step registers itself with the manager in its creation
// hook, so all of them are known when the manager starts. The step types
// override CheckIfHappening, called when the step becomes current.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"

namespace game {

class Tutorial : public engine::Component {
public:
    int Id() const { return m_Id; }
    const std::string& ExplanationText() const { return m_ExplanationText; }

    // The step has just become current.
    virtual void CheckIfHappening() {}
    // Moves the sequence on, but only while this step is the current one.
    void CompleteTutorial();

    void onCreate() override;

    // The fields every step type has, for the tables of the step types.
    static engine::FieldTable<Tutorial> commonFields();

protected:
    void showTextImage(bool shown) const;
    // Writes "YAY", then loads `scene` after 3 s of game time. Every call
    // starts one more such routine.
    void loadSceneSoon(std::string scene);

    engine::EntityRef m_TextImage;  // an explanation bubble some step types show while current

private:
    engine::Routine yayThenLoad(std::string scene);

    int m_Id = 0;
    std::string m_ExplanationText;
};

}  // namespace game
