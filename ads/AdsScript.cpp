/*
 * Hands the link it receives, unchanged, to the engine's openUrl.
 */
#include "ads/AdsScript.h"

#include "eng/Engine.h"

namespace game {

void AdsScript::InsertGameLink(const std::string& link) {
    engine().openUrl(link);
}

}  // namespace game
