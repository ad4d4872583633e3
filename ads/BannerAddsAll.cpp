#include "ads/BannerAddsAll.h"

#include <nlohmann/json.hpp>

#include "ads/AddCallManager2019.h"
#include "eng/AdsSystem.h"
#include "eng/ads/AppLovin.h"
#include "eng/ads/AudienceBanner.h"
#include "eng/ads/AudienceNetwork.h"
#include "eng/ads/VendorAds.h"
#include "foundation/Scenes.h"

namespace game {

void BannerAddsAll::onStarted() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service || engine().sceneIndex() != scenes::kFirstSceneIndex) return;
    if (addCall)
        service->vendor().initialize(addCall->GameID, addCall->testMode);
    else
        engine().logLine("BannerAddsAll on \"" + object().name() +
                         "\": no addCall, the vendor's banner is not set up");
    LoadBanner();
}

void BannerAddsAll::onDestroyed() {
    registered_.disposeAll(engine());
}

void BannerAddsAll::LoadBanner() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    tokens_.clear();
    if (adView) adView->dispose();
    adView = service->audience().createBanner(FbBannerID,
                                              eng::ads::AudienceNetwork::kStandardBannerHeight);
    registered_.add(adView);
    currentAdViewPosition = TOP;
    std::weak_ptr<eng::ads::AudienceBanner> view = adView;
    tokens_.push_back(adView->onLoaded([this, view] {
        currentScreenOrientation = engine().orientation();
        if (auto v = view.lock()) v->show(0.0);
    }));
    tokens_.push_back(adView->onFailed([this](const std::string&) {
        if (auto* s = eng::AdsSystem::serviceOf(engine()))
            s->appLovin().showBanner(eng::ads::AppLovin::Horizontal::Center,
                                     eng::ads::AppLovin::Vertical::Top);
    }));
    adView->load();
}

void BannerAddsAll::ShowVantorBanner() {
    if (auto* service = eng::AdsSystem::serviceOf(engine()))
        service->vendor().showBanner(kVendorPlacement);
}

void BannerAddsAll::HideVantorBanner() {
    if (auto* service = eng::AdsSystem::serviceOf(engine())) service->vendor().hideBanner();
}

void BannerAddsAll::ChangePosition() {
    switch (currentAdViewPosition) {
        case CUSTOM:
            setAdViewPosition(TOP);
            break;
        case TOP:
            setAdViewPosition(BOTTOM);
            break;
        case BOTTOM:
            setAdViewPosition(CUSTOM);
            break;
        default:
            break;
    }
}

void BannerAddsAll::setAdViewPosition(int position) {
    if (!adView) return;
    switch (position) {
        case CUSTOM:
            adView->show(kCustomOffset);
            break;
        case TOP:
            adView->show(eng::ads::AudienceBanner::Dock::Top);
            break;
        case BOTTOM:
            adView->show(eng::ads::AudienceBanner::Dock::Bottom);
            break;
        default:
            return;
    }
    currentAdViewPosition = position;
}

void BannerAddsAll::onScreenRectChanged() {
    if (!adView || engine().orientation() == currentScreenOrientation) return;
    setAdViewPosition(currentAdViewPosition);
    currentScreenOrientation = engine().orientation();
}

void BannerAddsAll::dumpState(nlohmann::json& entry) const {
    entry["BannerAddsAll"] = {
        {"currentAdViewPosition", currentAdViewPosition},
        {"currentScreenOrientation", static_cast<int>(currentScreenOrientation)},
        {"adView", adView != nullptr}};
}

}  // namespace game
