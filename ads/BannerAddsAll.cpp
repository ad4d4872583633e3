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

// The banner of the run outlives the scene that made it, so its handlers reach no
// component directly: they act on the BannerAddsAll that holds the banner now (its owner),
// or keep the recorded orientation here while no scene has one. It lives as long as its
// banner view (the view's handlers hold it).
struct BannerAddsAll::RunBanner {
    eng::ads::AdService* service = nullptr;
    std::weak_ptr<eng::ads::AudienceBanner> view;
    BannerAddsAll* owner = nullptr;
    int position = TOP;
    eng::ScreenOrientation orientation = eng::ScreenOrientation::Unknown;
    std::vector<eng::ads::Subscription> tokens;
};

namespace {
// The newest banner of the run, for the BannerAddsAll of each later scene.
std::weak_ptr<BannerAddsAll::RunBanner> gRunBanner;
}  // namespace

void BannerAddsAll::onStarted() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    const bool adopted = adoptRunBanner(*service);
    if (engine().sceneIndex() != scenes::kFirstSceneIndex) return;
    if (addCall)
        service->vendor().initialize(addCall->GameID, addCall->testMode);
    else
        engine().logLine("BannerAddsAll on \"" + object().name() +
                         "\": no addCall, the vendor's banner is not set up");
    // Once per run: back in the first scene, the banner already up stays.
    if (!adopted) LoadBanner();
}

bool BannerAddsAll::adoptRunBanner(eng::ads::AdService& service) {
    auto run = gRunBanner.lock();
    auto view = run ? run->view.lock() : nullptr;
    if (!view || view->isDisposed() || run->service != &service) return false;
    run_ = run;
    run->owner = this;
    adView = view;
    currentAdViewPosition = run->position;
    currentScreenOrientation = run->orientation;
    return true;
}

void BannerAddsAll::onDestroyed() {
    // The banner stays for the next scene, with where it is and the orientation it knows.
    if (!run_ || run_->owner != this) return;
    run_->position = currentAdViewPosition;
    run_->orientation = currentScreenOrientation;
    run_->owner = nullptr;
}

void BannerAddsAll::LoadBanner() {
    auto* service = eng::AdsSystem::serviceOf(engine());
    if (!service) return;
    if (adView) adView->dispose();
    if (run_ && run_->owner == this) run_->owner = nullptr;
    adView = service->audience().createBanner(FbBannerID,
                                              eng::ads::AudienceNetwork::kStandardBannerHeight);
    currentAdViewPosition = TOP;
    auto run = std::make_shared<RunBanner>();
    run->service = service;
    run->view = adView;
    run->owner = this;
    eng::Engine* e = &engine();
    run->tokens.push_back(adView->onLoaded([run, e] {
        (run->owner ? run->owner->currentScreenOrientation : run->orientation) = e->orientation();
        if (auto v = run->view.lock()) v->show(0.0);
    }));
    run->tokens.push_back(adView->onFailed([run](const std::string&) {
        run->service->appLovin().showBanner(eng::ads::AppLovin::Horizontal::Center,
                                            eng::ads::AppLovin::Vertical::Top);
    }));
    run_ = run;
    gRunBanner = run;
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
