/*
 * Binds the text names found in scene data and on buttons to the members of the advertising
 * components. Each add call registers one component type, then lists the fields that data can fill
 * and the handlers that can be called by name. The strings are the outside contract: a C++ member
 * can be renamed freely, but changing its string breaks the scenes that use it.
 */
#include "ads/AdsComponents.h"

#include "ads/AddCallManager2019.h"
#include "ads/AddColonyRewardVedio2019.h"
#include "ads/AddNativeShowMy.h"
#include "ads/AdsScript.h"
#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/BannerAddsAll.h"
#include "ads/ChartboostRewadedVedio2019.h"
#include "ads/FbRewardedVedio2019.h"
#include "ads/VantorRewardedVedio2019.h"
#include "eng/Registry.h"

namespace game {

// Identifier fields take a text or {"setting": "ads.…"}; the credentials (AppSignature,
// SDK_KEY) only the setting form.
void registerAdsComponents(eng::Registry& r) {
    using M = AddCallManager2019;
    // Ad and interstitialAd are left out, since they hold live ad objects that exist only after a
    // network has created them.
    r.add<M>(M::kTypeName)
        .field("GameID", &M::GameID)
        .field("testMode", &M::testMode)
        .field("ageGate", &M::ageGate)
        .field("autocache", &M::autocache)
        .field("AppID", &M::AppID)
        .field("AppSignature", &M::AppSignature)
        .field("IsAdInitialized", &M::IsAdInitialized)
        .field("IsAdAvailable", &M::IsAdAvailable)
        .field("AppIDAddcolony", &M::AppIDAddcolony)
        .field("ZoneID1", &M::ZoneID1)
        .field("SDK_KEY", &M::SDK_KEY)
        .field("testModeApLovin", &M::testModeApLovin)
        .field("isLoaded", &M::isLoaded)
        .field("didClose", &M::didClose)
        .field("FBInstersialAddUnitID", &M::FBInstersialAddUnitID)
        .handler("ShowAllAddsMediation", &M::ShowAllAddsMediation)
        .handler("VantorVedioOnly", &M::VantorVedioOnly)
        .handler("FacebookAudiencInstersialOnly", &M::FacebookAudiencInstersialOnly)
        .handler("ChartboostOnly", &M::ChartboostOnly)
        .handler("AppLovinOnly", &M::AppLovinOnly)
        .handler("AdColonyVedioOnly", &M::AdColonyVedioOnly)
        .handler("LoadInterstitialFacebook", &M::LoadInterstitialFacebook)
        .handler("RequestAdColony", &M::RequestAdColony)
        .handler("OpenRewardScene", &M::OpenRewardScene);

    // Registered before the links that reference it.
    using CB = ChartboostRewadedVedio2019;
    // The rewarded links are registered from the end of the chain backwards: Chartboost, AdColony,
    // AppLovin, then the vendor's. Each reference field therefore names a type already added.
    r.add<CB>(CB::kTypeName)
        .field("showRewardedVideo", &CB::showRewardedVideo)
        .handler("ShowCBRewardedVedio", &CB::ShowCBRewardedVedio);
    using AC = AddColonyRewardVedio2019;
    // CBRewardedVedioScriptRef may stay unset; CallAd then does nothing when it has no ad of its
    // own.
    r.add<AC>(AC::kTypeName)
        .field("CBRewardedVedioScriptRef", &AC::CBRewardedVedioScriptRef)
        .field("IsAdInitialized", &AC::IsAdInitialized)
        .field("IsAdAvailable", &AC::IsAdAvailable)
        .field("AppIDAddcolony", &AC::AppIDAddcolony)
        .field("ZoneID1", &AC::ZoneID1)
        .handler("CallAd", &AC::CallAd)
        .handler("RequestAd", &AC::RequestAd);
    using AL = AppLovinRewardedVedio2019;
    // onAppLovinEventReceived is listed although it is no button action: AppLovin's events are
    // addressed to the object by name and reach the component as text.
    r.add<AL>(AL::kTypeName)
        .field("addColonyRewardedVedioScriptRef", &AL::addColonyRewardedVedioScriptRef)
        .handler("ShowVedio", &AL::ShowVedio)
        .handler("onAppLovinEventReceived", &AL::onAppLovinEventReceived);
    using V = VantorRewardedVedio2019;
    // Refers to the AppLovin link, so it follows that registration.
    r.add<V>(V::kTypeName)
        .field("DB_Key", &V::DB_Key)
        .field("IsRewardedValueInt", &V::IsRewardedValueInt)
        .field("RewardedValueInt", &V::RewardedValueInt)
        .field("RewardedValueFloat", &V::RewardedValueFloat)
        .field("appLovinRewardedVedioScriptRef", &V::appLovinRewardedVedioScriptRef)
        .handler("VantorRewardedVedioOnly", &V::VantorRewardedVedioOnly);
    using FB = FbRewardedVedio2019;
    // Has no reference to another component, so its place in the order is free.
    r.add<FB>(FB::kTypeName)
        .field("isLoaded", &FB::isLoaded)
        .field("didClose", &FB::didClose)
        .handler("LoadAdd", &FB::LoadAdd);

    using B = BannerAddsAll;
    // addCall refers to the manager registered first; it supplies the GameID and testMode with
    // which the banner component initializes the vendor. A currentAdViewPosition from the scene is
    // overwritten when a running banner is adopted or a new one is loaded.
    r.add<B>(B::kTypeName)
        .field("currentAdViewPosition", &B::currentAdViewPosition)
        .field("FbBannerID", &B::FbBannerID)
        .field("addCall", &B::addCall)
        .handler("LoadBanner", &B::LoadBanner)
        .handler("ShowVantorBanner", &B::ShowVantorBanner)
        .handler("HideVantorBanner", &B::HideVantorBanner)
        .handler("ChangePosition", &B::ChangePosition);
    using N = AddNativeShowMy;
    // sprites and URLs are matched by index, so entries must be added or removed in both. A value
    // given for rand lasts until the first picture is picked.
    r.add<N>(N::kTypeName)
        .field("sprites", &N::sprites)
        .field("URLs", &N::URLs)
        .field("time", &N::time)
        .field("rand", &N::rand)
        .handler("AddRepeatFTN1", &N::AddRepeatFTN1)
        .handler("AddBtnCall", &N::AddBtnCall);
    // InsertGameLink takes a text argument, so the button has to supply the link.
    r.add<AdsScript>(AdsScript::kTypeName).handler("InsertGameLink", &AdsScript::InsertGameLink);
}

}  // namespace game
