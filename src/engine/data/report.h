#pragma once
// The run report (--report): one JSON object written at exit. The engine
// writes the basic fields; game subsystems add theirs through contributors.
#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

using ReportContributor = std::function<void(World&, nlohmann::json&)>;

void addReportContributor(ReportContributor contributor);
void contributeToReport(World& world, nlohmann::json& report);

}  // namespace engine
