#pragma once
// The scenario verbs and the dump section of the ad service:
//   N ads NETWORK SETTING VALUE          changes a setting of one network
//   N ads NETWORK event EVENT ARGS...    sends one event of that network's table
// and the dump's "ads" section: per network what is initialised, loaded, cached or ready,
// and every show so far.
#include "Scenario.h"
#include "StateDump.h"

namespace app {

void addAdVerbs(ScenarioVerbs& verbs);
void addAdDumpSection(StateDump& dump);

}  // namespace app
