#include "GameSetup.h"

#include "eng/Engine.h"
#include "foundation/FoundationComponents.h"

namespace app {

void registerGameStatics() { game::registerFoundationStatics(); }

GameSetup::GameSetup(eng::Engine& engine) : engine_(engine) {
    registerGameStatics();
    game::registerFoundationComponents(engine.registry());
}

GameSetup::~GameSetup() {
    for (auto& s : systems_) engine_.removeSystem(s.get());
}

void GameSetup::addVerbs(ScenarioVerbs& verbs) { addCoreVerbs(verbs); }

void GameSetup::addDumpSections(StateDump&) {}

}  // namespace app
