/*
 * Prepares interstitials from several networks when the scene starts and shows them on request.
 * Chartboost gets its credentials on enable; the start step then sets up the networks and asks for
 * the first ads, whose arrival is recorded by handlers in isLoaded and Ad. ShowAllAddsMediation
 * tries the private show steps in order until one returns true, while the single-network methods
 * run one step with no fallback. Where a network offers it, showing an ad also asks for the next
 * one.
 */
#include "ads/AddCallManager2019.h"

#include <nlohmann/json.hpp>

#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/ads/AppLovin.h"
#include "eng/ads/AudienceInterstitial.h"
#include "eng/ads/AudienceNetwork.h"
#include "eng/ads/Chartboost.h"
#include "eng/ads/VendorAds.h"
#include "foundation/Scenes.h"

namespace game {

// The result can be null, so callers test it and do nothing without an ad service.
eng::ads::AdService* AddCallManager2019::ads() {
    return eng::AdsSystem::serviceOf(engine());
}

void AddCallManager2019::onEnabled() {
    // Chartboost needs the credentials again on every enable, before the start step.
    if (auto* service = ads()) service->chartboost().setCredentials(AppID, AppSignature);
}

void AddCallManager2019::onStarted() {
    auto* service = ads();
    if (!service) return;
    // The vendor's network and Chartboost's cache are set up once per run, in the first scene.
    if (engine().sceneIndex() == scenes::kFirstSceneIndex) {
        service->chartboost().setAutoCacheAds(autocache);
        service->chartboost().cacheInterstitial();
        service->vendor().initialize(GameID, testMode);
    }
    eng::ads::AdColony& adColony = service->adColony();
    // ZoneID1 has to be the same in configure, listen and RequestAdColony: the delivered handler
    // ignores an ad of a different zone.
    adColony.configure(AppIDAddcolony, {eng::ads::AdColony::Orientation::All}, {ZoneID1});
    // The braces bind references to this component's members, so the handlers update them in
    // place. There is no reward callback, as this manager grants nothing.
    adColonyHandlers_.listen(
        adColony, engine(), ZoneID1, {IsAdInitialized, IsAdAvailable, Ad},
        [this] { RequestAdColony(); }, nullptr);
    service->appLovin().setSdkKey(SDK_KEY);
    service->appLovin().initializeSdk();
    service->appLovin().preloadInterstitial();
    LoadInterstitialFacebook();
}

void AddCallManager2019::onDestroyed() {
    // registered_ was given each interstitial that was created, while interstitialAd holds just
    // the newest, so the clean-up goes through registered_.
    registered_.disposeAll(engine());
}

// Replaces interstitialAd with a new ad and starts loading it. It runs at start, after each
// Audience Network show, and as a handler of its own.
void AddCallManager2019::LoadInterstitialFacebook() {
    auto* service = ads();
    if (!service) return;
    // Handlers of interstitials that are gone went with them.
    std::erase_if(audienceTokens_, [](const eng::ads::Subscription& t) { return !t.active(); });
    interstitialAd = service->audience().createInterstitial(FBInstersialAddUnitID);
    registered_.add(interstitialAd);
    // The close handler needs its own ad, and interstitialAd may point to a newer one by then. A
    // weak pointer avoids the ad being kept alive by its own handler.
    std::weak_ptr<eng::ads::AudienceInterstitial> self = interstitialAd;
    eng::ads::AudienceInterstitial& ad = *interstitialAd;
    audienceTokens_.push_back(ad.onLoaded([this] {
        engine().logLine("Interstitial ad loaded.");
        isLoaded = true;
        didClose = false;
    }));
    audienceTokens_.push_back(ad.onFailed([this](const std::string& error) {
        engine().logLine("Interstitial ad failed to load with error: " + error);
    }));
    audienceTokens_.push_back(
        ad.onImpression([this] { engine().logLine("Interstitial ad logged impression."); }));
    audienceTokens_.push_back(
        ad.onClicked([this] { engine().logLine("Interstitial ad clicked."); }));
    audienceTokens_.push_back(ad.onClosed([this, self] {
        engine().logLine("Interstitial ad did close.");
        didClose = true;
        if (auto closed = self.lock()) closed->dispose();
    }));
    audienceTokens_.push_back(ad.onActivityDestroyed([this] {
        // After a reported close there is nothing to add; the lines below are for an activity that
        // ended without one.
        if (didClose) return;
        engine().logLine("Interstitial activity destroyed without being closed first.");
        engine().logLine("Game should resume.");
    }));
    // Comes after the handlers are attached, so that no result of the load can arrive before its
    // handler.
    ad.load();
}

void AddCallManager2019::RequestAdColony() {
    if (auto* service = ads()) service->adColony().requestInterstitial(ZoneID1);
}

void AddCallManager2019::OpenRewardScene() {
    engine().loadScene(scenes::kRewardSceneIndex);
}

bool AddCallManager2019::showVendor(eng::ads::AdService& service) {
    eng::ads::VendorAds& vendor = service.vendor();
    if (!vendor.isReady(kVendorPlacement)) return false;
    // A ready placement whose content cannot be shown still ends the mediation here.
    auto content = vendor.placementContent(kVendorPlacement);
    if (content.kind == eng::ads::VendorAds::ContentKind::ShowableAd) vendor.show(content);
    return true;
}

bool AddCallManager2019::showAudience() {
    if (!isLoaded) return false;
    // Must come before the reload, which puts a different, still unloaded ad into interstitialAd.
    if (interstitialAd) interstitialAd->show();
    // The next interstitial loads while this one is on screen.
    LoadInterstitialFacebook();
    // Until the new ad reports that it has loaded, a further call returns false here and the
    // mediation moves on to Chartboost.
    isLoaded = false;
    return true;
}

bool AddCallManager2019::showChartboost(eng::ads::AdService& service) {
    if (!service.chartboost().hasInterstitial()) return false;
    service.chartboost().showInterstitial();
    service.chartboost().cacheInterstitial();
    return true;
}

bool AddCallManager2019::showAppLovin(eng::ads::AdService& service) {
    if (!service.appLovin().hasPreloadedInterstitial()) return false;
    service.appLovin().showInterstitial();
    return true;
}

bool AddCallManager2019::showAdColony(eng::ads::AdService& service) {
    if (!Ad) return false;
    service.adColony().showAd(Ad);
    // The ad requested here takes the place of Ad through the delivered handler.
    RequestAdColony();
    return true;
}

// Stops at the first step that returns true. For example, with no vendor ad ready and isLoaded
// true, the Audience Network ad is shown and Chartboost, AppLovin and AdColony are not asked.
void AddCallManager2019::ShowAllAddsMediation() {
    auto* service = ads();
    if (!service) return;
    if (showVendor(*service)) return;
    if (showAudience()) return;
    if (showChartboost(*service)) return;
    if (showAppLovin(*service)) return;
    showAdColony(*service);
}

void AddCallManager2019::VantorVedioOnly() {
    if (auto* service = ads()) showVendor(*service);
}
void AddCallManager2019::FacebookAudiencInstersialOnly() {
    // showAudience does not test the service itself; without this check it could clear isLoaded
    // although no replacement can be loaded.
    if (ads()) showAudience();
}
void AddCallManager2019::ChartboostOnly() {
    if (auto* service = ads()) showChartboost(*service);
}
void AddCallManager2019::AppLovinOnly() {
    if (auto* service = ads()) showAppLovin(*service);
}
void AddCallManager2019::AdColonyVedioOnly() {
    if (auto* service = ads()) showAdColony(*service);
}

// Ad is written as its id, or 0 while no ad is held.
void AddCallManager2019::dumpState(nlohmann::json& entry) const {
    // Identifiers and credentials stay out of the dump.
    entry["AddCallManager2019"] = {{"IsAdInitialized", IsAdInitialized},
                                   {"IsAdAvailable", IsAdAvailable},
                                   {"Ad", Ad ? static_cast<int64_t>(Ad->id()) : 0},
                                   {"isLoaded", isLoaded},
                                   {"didClose", didClose}};
}

}  // namespace game
