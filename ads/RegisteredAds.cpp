/*
 * Takes the whole list out before disposing, so a second call finds nothing left to dispose.
 */
#include "ads/RegisteredAds.h"

#include "eng/AdsSystem.h"

namespace game {

void RegisteredAds::disposeAll(eng::Engine& engine) {
    std::vector<Entry> ads = std::move(ads_);
    ads_.clear();
    if (!eng::AdsSystem::serviceOf(engine)) return;
    for (const Entry& e : ads)
        e.dispose();
}

}  // namespace game
