#pragma once
// `tarnvale --headless`: the game on the headless device and the fixed clock, driven by a
// scenario, ending in a state dump. The same flags and scenario give the same output.
#include "Options.h"
#include "eng/Engine.h"

namespace app {

// Exit codes: 0 done (also after a quit), 2 bad flag or file, 3 a scenario line failed.
int runHeadless(const Options& options);

// The store, settings and seed of either device's run, from the flags. The default settings
// file is $XDG_CONFIG_HOME/tarnvale/settings.json or ~/.config/tarnvale/settings.json.
eng::EngineConfig engineConfig(const Options& options);

}  // namespace app
