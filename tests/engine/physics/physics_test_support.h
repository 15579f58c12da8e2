#pragma once
// What the physics tests share: a component that writes down every trigger
// and collision report its entity hears, and fixed physics steps.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "support/test_world.h"

namespace testing_support {

// Lines like "enter:Unit", "stay:Unit", "leave:Unit", "collide:Wall", "enter3d:Unit".
struct Probe : engine::Component, engine::PhysicsListener, engine::TriggerStayListener {
    std::vector<std::string> heard;

    void onTriggerEnter(engine::Collider& other) override { note("enter", other); }
    void onTriggerStay(engine::Collider& other) override { note("stay", other); }
    void onTriggerLeave(engine::Collider& other) override { note("leave", other); }
    void onCollisionEnter(engine::Collider& other) override { note("collide", other); }
    void onTrigger3DEnter(engine::Collider& other) override { note("enter3d", other); }

    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& h : heard) n += h == line;
        return n;
    }
    bool has(const std::string& line) const { return count(line) > 0; }

private:
    void note(const char* what, engine::Collider& other) {
        heard.push_back(std::string(what) + ":" + other.entity().name());
    }
};

// One frame per physics step.
constexpr double kStep = 0.02;
inline void steps(TestWorld& t, int n) { t.run(n, kStep); }

}  // namespace testing_support
