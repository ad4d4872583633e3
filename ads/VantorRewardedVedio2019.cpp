/*
 * Starts the rewarded-video chain and holds the crediting used by later links. A press shows the
 * vendor's ad if its placement is ready, or passes to the AppLovin link; the result comes back
 * through AdFinished, and a finished video goes to payReward. Later links arrive at the same
 * payReward through creditAwaitedReward, which finds the settings on the link's own object.
 */
#include "ads/VantorRewardedVedio2019.h"

#include <cfloat>

#include "ads/AppLovinRewardedVedio2019.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/Text.h"
#include "foundation/StoreMath.h"

namespace game {

void VantorRewardedVedio2019::VantorRewardedVedioOnly() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    eng::ads::VendorAds& vendor = service->vendor();
    if (!vendor.isReady(kVendorPlacement)) {
        // Without a linked AppLovin component the press ends here with nothing shown.
        if (appLovinRewardedVedioScriptRef) appLovinRewardedVedioScriptRef->ShowVedio();
        return;
    }
    // Ready but not showable: the chain stops here.
    auto content = vendor.placementContent(kVendorPlacement);
    if (content.kind != eng::ads::VendorAds::ContentKind::ShowableAd) return;
    finishToken_ = vendor.show(content, [this](eng::ads::VendorAds::ShowResult r) {
        // One result per show: a repeated or late copy finds no handler.
        finishToken_.reset();
        AdFinished(r);
    });
}

void VantorRewardedVedio2019::AdFinished(eng::ads::VendorAds::ShowResult result) {
    using R = eng::ads::VendorAds::ShowResult;
    switch (result) {
        case R::Finished:
            payReward(kStatusLabel, "User Rewarded");
            break;
        case R::Skipped:
            writeStatus(engine(), kStatusLabel, "User Skiped");
            break;
        case R::Failed:
            writeStatus(engine(), kStatusLabel, "User Failed");
            break;
    }
}

void VantorRewardedVedio2019::payReward(const char* label, const char* paidText) {
    // The check comes before the label is written, so the paid text never appears for a refused
    // reward.
    if (!mayCredit()) {
        writeStatus(engine(), label, kNotCredited);
        return;
    }
    writeStatus(engine(), label, paidText);
    creditReward();
}

bool VantorRewardedVedio2019::mayCredit() {
    auto kind = engine().store().kindOf(DB_Key);
    if (!kind) {
        engine().logLine("Reward not credited: no stored \"" + DB_Key + "\"");
        return false;  // a key that was never written earns nothing
    }
    // Kinds must match exactly: with IsRewardedValueInt set, a key stored as a float is refused,
    // and a string is refused either way.
    const eng::PrefKind wanted = IsRewardedValueInt ? eng::PrefKind::Int : eng::PrefKind::Float;
    if (*kind != wanted) {
        engine().logLine("Reward not credited: \"" + DB_Key + "\" holds " +
                         (*kind == eng::PrefKind::String ? "a string"
                          : *kind == eng::PrefKind::Int  ? "an int"
                                                         : "a float") +
                         ", the reward is " + (IsRewardedValueInt ? "an int" : "a float"));
        return false;
    }
    return true;
}

void VantorRewardedVedio2019::creditReward() {
    eng::PreferenceStore& store = engine().store();
    if (IsRewardedValueInt) {
        addToStoredInt(store, DB_Key, RewardedValueInt);
        return;
    }
    // Added in double and narrowed last: a stored 2.5 with a reward of 10 gives 12.5. The bounds
    // turn a stored infinity into the largest finite float of its sign; an int reward is too small
    // to push a finite value past them.
    double sum = static_cast<double>(store.getFloat(DB_Key)) + RewardedValueFloat;
    if (sum > FLT_MAX) sum = FLT_MAX;
    if (sum < -FLT_MAX) sum = -FLT_MAX;
    store.setFloat(DB_Key, static_cast<float>(sum));
}

void VantorRewardedVedio2019::writeStatus(eng::Engine& engine, const char* label,
                                          const char* text) {
    eng::SceneObject* o = engine.find(label);
    if (!o) return;
    // An object of that name without a Text is skipped too.
    if (auto* t = o->get<eng::Text>()) t->text = text;
}

VantorRewardedVedio2019* rewardSettingsOf(eng::Component& link) {
    auto* settings = link.object().get<VantorRewardedVedio2019>();
    if (!settings)
        link.engine().logLine("Reward not credited: \"" + link.object().name() +
                              "\" has no VantorRewardedVedio2019 with the reward settings");
    return settings;
}

void creditAwaitedReward(eng::Component& link, bool& awaiting, const char* network,
                         const char* label, const char* paidText) {
    if (!awaiting) {
        link.engine().logLine(std::string(network) + " reward ignored: no video awaits one");
        return;
    }
    // Cleared before the settings are looked up, so a link whose object has none still uses up its
    // one reward event.
    awaiting = false;
    if (auto* settings = rewardSettingsOf(link))
        settings->payReward(label, paidText);
    else
        VantorRewardedVedio2019::writeStatus(link.engine(), label,
                                             VantorRewardedVedio2019::kNotCredited);
}

}  // namespace game
