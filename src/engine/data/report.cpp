/*
 * Passes the world and one shared JSON object to each registered contributor in turn, so later
 * ones see what earlier ones wrote.
 */
#include "engine/data/report.h"

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/registry.h"

namespace engine {

void contributeToReport(World& world, nlohmann::json& report) {
    for (const ReportContributor& c : world.assets().registry().reportContributors()) c(world, report);
}

}  // namespace engine
