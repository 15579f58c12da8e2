#include "combat/register.h"

#include "combat/scanner.h"
#include "combat/scanner_in.h"
#include "combat/scanner_out.h"
#include "combat/tag_scanner.h"
#include "combat/targets_bank.h"
#include "platform/registry.h"

namespace game {

void registerCombatComponents(engine::Registry& registry) {
    registry.component<ScannerIn>("ScannerIn");
    registry.component<ScannerOut>("ScannerOut");
    registry.component<Scanner>("Scanner");
    registry.component<EnemyScanner>("EnemyScanner");
    registry.component<HeroScanner>("HeroScanner");
    registry.component<TargetsBank>("TargetsBank");
}

}  // namespace game
