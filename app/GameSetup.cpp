#include "GameSetup.h"

#include <filesystem>

#include "AdVerbs.h"
#include "GamePaths.h"
#include "ads/AdsComponents.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "foundation/FoundationComponents.h"
#include "menus/MenusComponents.h"
// Levels: physics, the kits and the game's level code.
#include "LevelVerbs.h"
#include "eng/Navigation.h"
#include "eng/Physics.h"
#include "eng/kits/Kits.h"
#include "eng/kits/ScorePopup.h"
#include "levels/LevelsComponents.h"
// Combat: rockets, fire modes, turrets, the companion and the weapon HUD.
#include "combat/CombatComponents.h"
#include "shop/ShopComponents.h"

namespace app {

namespace {
bool sameFolder(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;  // the usual case, without asking the file system
    std::error_code ea, eb;
    const auto pa = std::filesystem::weakly_canonical(a, ea);
    const auto pb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && pa == pb;
}
}  // namespace

void registerGameStatics() {
    game::registerFoundationStatics();
    game::registerMenusStatics();
    game::registerLevelsStatics();
    game::registerCombatStatics();
    game::registerShopStatics();
}

GameSetup::GameSetup(eng::Engine& engine) : engine_(engine) {
    registerGameStatics();
    game::registerFoundationComponents(engine.registry());
    game::registerMenusComponents(engine.registry());
    // Ads: the run's one ad service, and the components that use it.
    systems_.push_back(std::make_unique<eng::AdsSystem>(engine));
    game::registerAdsComponents(engine.registry());
    // Levels: the physics system, the kits, and the game's level components and kit hooks.
    systems_.push_back(std::make_unique<eng::PhysicsSystem>(engine));
    eng::registerPhysicsComponents(engine.registry());
    // Path-finding, after physics: agents move where the frame's physics left things.
    auto navigation = std::make_unique<eng::NavigationSystem>(engine);
    // The levels' meshes baked with the game belong to its own content only.
    if (sameFolder(engine.contentDir(), gamePaths().contentDir))
        navigation->setBakedMeshDir(gamePaths().navmeshDir);
    systems_.push_back(std::move(navigation));
    eng::registerNavigationComponents(engine.registry());
    eng::kits::registerKits(engine.registry());
    game::registerLevelsComponents(engine.registry());
    game::installLevelHooks();
    game::registerCombatComponents(engine.registry());
    // Shops: after the kits, whose weapons the level's weapon panel grants.
    game::registerShopComponents(engine.registry());
}

GameSetup::~GameSetup() {
    for (auto& s : systems_)
        engine_.removeSystem(s.get());
}

void GameSetup::addVerbs(ScenarioVerbs& verbs) {
    addCoreVerbs(verbs);
    addAdVerbs(verbs);
    addLevelVerbs(verbs);
}

void GameSetup::addDumpSections(StateDump& dump) {
    addAdDumpSection(dump);
    // The score popups shown so far, oldest first.
    dump.addSection([](eng::Engine&, nlohmann::json& d) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& p : eng::kits::scorePopups())
            list.push_back({{"message", p.message}, {"game_time", p.gameTime}});
        d["popups"] = list;
    });
}

}  // namespace app
