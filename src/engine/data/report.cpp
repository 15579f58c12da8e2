#include "engine/data/report.h"

#include <vector>

namespace engine {
namespace {
std::vector<ReportContributor>& contributors() {
    static std::vector<ReportContributor> list;
    return list;
}
}  // namespace

void addReportContributor(ReportContributor contributor) { contributors().push_back(std::move(contributor)); }

void contributeToReport(World& world, nlohmann::json& report) {
    for (const ReportContributor& c : contributors()) c(world, report);
}

}  // namespace engine
