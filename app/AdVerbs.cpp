/*
 * Connects scenario scripts and the state dump to the ad service; when a run has none, the verb
 * answers with a message and the dump omits the section.
 */
#include "AdVerbs.h"

#include "eng/AdsSystem.h"

namespace app {

namespace {
std::string adsVerb(eng::Engine& engine, const std::vector<std::string>& args) {
    eng::ads::AdService* service = eng::AdsSystem::serviceOf(engine);
    if (!service) return "this run has no ad service";
    // Tested first, since an event without arguments also has three words and would otherwise be
    // applied as a setting named "event".
    if (args.size() >= 3 && args[1] == "event")
        return service->injectEvent(args[0], args[2],
                                    std::vector<std::string>(args.begin() + 3, args.end()));
    if (args.size() == 3) return service->applySetting(args[0], args[1], args[2]);
    return "ads takes NETWORK SETTING VALUE or NETWORK event EVENT ARGS...";
}
}  // namespace

void addAdVerbs(ScenarioVerbs& verbs) {
    verbs.add("ads", adsVerb);
}

void addAdDumpSection(StateDump& dump) {
    dump.addSection([](eng::Engine& engine, nlohmann::json& d) {
        if (eng::ads::AdService* service = eng::AdsSystem::serviceOf(engine))
            d["ads"] = service->dumpJson();
    });
}

}  // namespace app
