#pragma once
// The entry of the rewarded-video chain and the reward settings that every link credits:
// the vendor's "rewardedVideo" placement first, then AppLovin, AdColony and Chartboost.
#include <string>

#include "eng/Component.h"
#include "eng/ads/Subscription.h"
#include "eng/ads/VendorAds.h"

namespace game {

class AppLovinRewardedVedio2019;

class VantorRewardedVedio2019 : public eng::Component {
public:
    static constexpr const char* kTypeName = "VantorRewardedVedio2019";
    static constexpr const char* kVendorPlacement = "rewardedVideo";
    static constexpr const char* kStatusLabel = "StatusVantor";

    std::string DB_Key;
    bool IsRewardedValueInt = true;
    int RewardedValueInt = 0;
    int RewardedValueFloat = 0;
    AppLovinRewardedVedio2019* appLovinRewardedVedioScriptRef = nullptr;

    void VantorRewardedVedioOnly();
    void AdFinished(eng::ads::VendorAds::ShowResult result);

    // The label's text when a video earned a reward that the rules below refuse.
    static constexpr const char* kNotCredited = "User Not Rewarded";

    // Writes `paidText` into `label` and adds the reward to the stored value under DB_Key -
    // only when the key exists and holds the kind the settings name (a key of the other kind
    // would read 0 and be overwritten by the bare reward); otherwise the label says that
    // nothing was credited. The sum saturates. Not saved here.
    void payReward(const char* label, const char* paidText);
    // Sets the text of the label found by this exact name now; no such label: skipped.
    static void writeStatus(eng::Engine& engine, const char* label, const char* text);

private:
    bool mayCredit();  // logs why not
    void creditReward();

    eng::ads::Subscription finishToken_;
};

// The reward settings on the object of a link, or nullptr (and a log line) when the object
// carries none.
VantorRewardedVedio2019* rewardSettingsOf(eng::Component& link);

// A later link's reward event: pays (payReward) once per video that awaits one (`awaiting`,
// cleared here); a repeated or stray event changes nothing and logs that `network`'s reward
// was ignored.
void creditAwaitedReward(eng::Component& link, bool& awaiting, const char* network,
                         const char* label, const char* paidText);

}  // namespace game
