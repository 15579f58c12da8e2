#pragma once
// The run report (--report): one JSON object written at exit. The engine
// writes the basic fields; game subsystems add theirs through contributors,
// which they register with the game's registry (Registry::addReportContributor).
#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

using ReportContributor = std::function<void(World&, nlohmann::json&)>;

// The contributors of the world's registry, in the order they registered.
void contributeToReport(World& world, nlohmann::json& report);

}  // namespace engine
