#pragma once
// The banner: Audience Network's banner view, AppLovin's banner when that fails to load,
// and the vendor's banner on request. Created once per run, in the first scene; the banner
// view stays on screen through every later scene, and the BannerAddsAll of each scene
// reaches that same view (a later LoadBanner replaces it, still one banner).
#include <memory>
#include <string>

#include "eng/Component.h"
#include "eng/Engine.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {
class AdService;
class AudienceBanner;
}  // namespace eng::ads

namespace game {

class AddCallManager2019;

class BannerAddsAll : public eng::Component {
public:
    static constexpr const char* kTypeName = "BannerAddsAll";
    static constexpr const char* kVendorPlacement = "banner";
    // The banner's vertical offset in the custom position.
    static constexpr double kCustomOffset = 100;

    enum AdPosition { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

    std::shared_ptr<eng::ads::AudienceBanner> adView;
    int currentAdViewPosition = CUSTOM;
    eng::ScreenOrientation currentScreenOrientation = eng::ScreenOrientation::Unknown;
    std::string FbBannerID;
    AddCallManager2019* addCall = nullptr;

    void onStarted() override;
    void onScreenRectChanged() override;
    void onDestroyed() override;
    void dumpState(nlohmann::json& entry) const override;

    void LoadBanner();
    void ShowVantorBanner();
    void HideVantorBanner();
    void ChangePosition();

    struct RunBanner;

private:
    void setAdViewPosition(int position);
    // Takes over the run's banner, its position and recorded orientation; false when the
    // run has none yet.
    bool adoptRunBanner(eng::ads::AdService& service);

    std::shared_ptr<RunBanner> run_;
};

}  // namespace game
