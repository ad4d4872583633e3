#include "GameSetup.h"

#include "AdVerbs.h"
#include "ads/AdsComponents.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "foundation/FoundationComponents.h"

namespace app {

void registerGameStatics() { game::registerFoundationStatics(); }

GameSetup::GameSetup(eng::Engine& engine) : engine_(engine) {
    registerGameStatics();
    game::registerFoundationComponents(engine.registry());
    // Ads: the run's one ad service, and the components that use it.
    systems_.push_back(std::make_unique<eng::AdsSystem>(engine));
    game::registerAdsComponents(engine.registry());
}

GameSetup::~GameSetup() {
    for (auto& s : systems_) engine_.removeSystem(s.get());
}

void GameSetup::addVerbs(ScenarioVerbs& verbs) {
    addCoreVerbs(verbs);
    addAdVerbs(verbs);
}

void GameSetup::addDumpSections(StateDump& dump) { addAdDumpSection(dump); }

}  // namespace app
