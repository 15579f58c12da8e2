#pragma once
// A component that writes each of its hooks into a shared journal, so tests
// can check the order of hooks across a whole scene.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {
class Registry;
}

namespace testing_support {

struct Recorder : engine::Component {
    std::string label = "r";
    engine::TemplateRef spawnOnFrame;  // created once, in the first frame hook

    static std::vector<std::string>& journal();
    static const engine::FieldTable<Recorder> fields;
    void mark() { journal().push_back(label + ":mark"); }
    void markInt(int n) { journal().push_back(label + ":mark " + std::to_string(n)); }
    void markFloat(float x) { journal().push_back(label + ":mark " + std::to_string(x)); }

    void onCreate() override { journal().push_back(label + ":create"); }
    void onEnable() override { journal().push_back(label + ":enable"); }
    void onStart() override { journal().push_back(label + ":start"); }
    void onFrame() override;
    void onDisable() override { journal().push_back(label + ":disable"); }
    void onDestroy() override { journal().push_back(label + ":destroy"); }

private:
    bool spawned_ = false;
};

// A recorder of a derived type: what reaches a Recorder reaches it too.
struct DerivedRecorder : Recorder {};

// A plain authored record inside a component's field.
struct Pair {
    std::string name;
    int weight = 1;
    static const engine::FieldTable<Pair> fields;
};

// A component with one field of each common kind, for loader tests.
struct Typed : engine::Component {
    std::vector<Pair> pairs;
    int count = 3;
    float speed = 1.5f;
    engine::Vec3 at;
    engine::Color tint;
    std::vector<std::string> names;
    engine::EntityRef target;
    engine::TemplateRef prefab;
    engine::Ref<Recorder> recorder;
    engine::BoundCall call;
    double every = 1;  // a period
    static const engine::FieldTable<Typed> fields;
};

void registerTestComponents(engine::Registry& registry);

}  // namespace testing_support
