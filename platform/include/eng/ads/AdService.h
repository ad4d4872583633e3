#pragma once
// The simulated ad service behind the five network clients. One per run: the engine makes it
// at start-up and it and its clients live until the run ends (scenes come and go, the networks
// stay). It decides for each load whether it fills and when it completes, and how each show
// ends, from the run's seeded random source and the settings below; it keeps the one event
// queue of all networks.
//
// Time passes only through update(), called once per frame by the engine with unscaled time
// (pausing the game does not stop the ads). Every event reaches its handlers from inside
// update() - never from inside the call that asked for it - in a fixed order: by due time,
// then by the order in which it was queued. Something asked for from inside a handler is
// delivered at the next update() at the earliest. So the same seed, settings and calls give
// the same events.
//
// Full-screen shows: a show begins at the call (fullscreenShowing() is true at once) and its
// opening events come at the next update(). By default (headless) the show also ends in that
// update, with the outcome of the network's show_outcome setting. A windowed device calls
// setShowsEndedByDevice(true), draws currentFullscreen() and ends the show itself with
// finishFullscreen(); the closing events follow at the next update(). A rewarded show grants
// its reward when it finishes and the network's reward setting is true.
//
// Settings, read from eng::Settings at construction as ads.<network>.<setting> and changeable
// with applySetting(); networks: vendor, audience, adcolony, chartboost, applovin.
//   fill_rate         0..1, chance that a load fills (default 0.9)
//   load_delay        seconds until a load completes, filled or not (default 0.5)
//   show_outcome      finished | skipped | failed | closed: how headless shows end (finished)
//   reward            true | false: whether a finished rewarded show grants (true)
//   fail_loads        true | false: every load fails (false)
//   duplicate_events  true | false: every event is delivered twice in a row (false)
//   late_events       seconds N >= 0: every event is delivered once more N seconds later,
//                     possibly after the scene that asked has gone; 0 is off (default 0)
//   other_content     vendor only: comma-separated placements whose content is of another
//                     kind than a showable ad (default empty)
// A bad value keeps the default and is reported by settingErrors() and in the log.
//
// Injected events (injectEvent(network, event, args)), delivered at the next update() like
// real ones, and changing the client's state as the real event would:
//   vendor     finished|skipped|failed PLACEMENT    result to the last show's handler there
//   audience   loaded | failed [ERROR...] | impression | clicked | closed | activity_destroyed
//                                                   to the newest interstitial not disposed
//              banner_loaded | banner_failed [ERROR...] | banner_impression | banner_clicked
//                                                   to the newest banner view not disposed
//   adcolony   configuration_completed [ZONE...]
//              | interstitial_delivered ZONE [interstitial|rewarded]
//              | request_failed ZONE | opened | closed | expiring (the last delivered ad)
//              | iap_prompt [PRODUCT] | reward_granted ZONE true|false NAME AMOUNT
//              | custom_message TYPE [MESSAGE...]
//   chartboost cached|failed_to_load|displayed|clicked|dismissed|closed
//                  interstitial|rewarded [LOCATION]
//              | rewarded_completed [LOCATION] [AMOUNT] | should_display interstitial|rewarded
//                  [LOCATION] (asks the listeners; the answer goes to the log)
//   applovin   text TEXT...                         the words joined by spaces, to the receiver
//
// Credentials (eng::Secret) never appear in the log, the dump or any event text.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "eng/Random.h"
#include "eng/Settings.h"
#include "eng/ads/AdTypes.h"

namespace eng::ads {

class VendorAds;
class AudienceNetwork;
class AudienceInterstitial;
class AudienceBanner;
class AdColony;
class Chartboost;
class AppLovin;

class AdService {
public:
    struct NetworkSettings {
        double fillRate = 0.9;
        double loadDelay = 0.5;
        Outcome showOutcome = Outcome::Finished;
        bool reward = true;
        bool failLoads = false;
        bool duplicateEvents = false;
        double lateEvents = 0;
        std::vector<std::string> otherContent;
    };

    using LogSink = std::function<void(const std::string& line)>;
    using MessageSink = std::function<void(const std::string& objectName, const std::string& text)>;

    // `random` must outlive the service; it should be a source seeded with the run's seed that
    // nothing else draws from, so ad outcomes do not shift when gameplay draws change.
    AdService(const eng::Settings& settings, eng::Random& random);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    VendorAds& vendor() { return *vendor_; }
    AudienceNetwork& audience() { return *audience_; }
    AdColony& adColony() { return *adColony_; }
    Chartboost& chartboost() { return *chartboost_; }
    AppLovin& appLovin() { return *appLovin_; }

    // Once per frame, with the frame's unscaled duration; negative or non-finite counts as 0.
    void update(double unscaledSeconds);
    double now() const { return now_; }

    // Where the service's own diagnostic lines go (none without a sink). Installing a sink
    // also writes the setting errors found at construction.
    void setLogSink(LogSink sink);
    // Where AppLovin's event texts go, as (receiver object name, text); the engine finds the
    // object and calls its handler. Without a sink or a receiver name the text is dropped.
    void setMessageSink(MessageSink sink);

    // Full-screen state for a windowed device.
    void setShowsEndedByDevice(bool byDevice) { showsEndedByDevice_ = byDevice; }
    bool fullscreenShowing() const { return fullscreen_ != nullptr; }
    std::optional<ShowInfo> currentFullscreen() const;
    // Ends the current show with `outcome` (nothing without one); its events follow at the
    // next update().
    void finishFullscreen(Outcome outcome);
    // Every banner that exists, in the order vendor, audience (by creation), applovin.
    std::vector<BannerInfo> banners() const;

    const NetworkSettings& settings(Network network) const;
    // "" on success, otherwise what was wrong (unknown network, setting or bad value).
    std::string applySetting(const std::string& network, const std::string& setting,
                             const std::string& value);
    // "" on success, otherwise what was wrong; see the table above.
    std::string injectEvent(const std::string& network, const std::string& event,
                            const std::vector<std::string>& args);
    const std::vector<std::string>& settingErrors() const { return settingErrors_; }

    // Per network: initialised, what is loaded/cached/ready per placement, the settings, and
    // the last kShowHistory shows in order (placement, kind, outcome, reward); plus the time and
    // the current full-screen show. Show outcomes: finished/skipped/failed/closed, "showing" while
    // on screen, "declined" when a listener refused it, "shown" for banners.
    nlohmann::json dumpJson() const;

private:
    friend class VendorAds;
    friend class AudienceNetwork;
    friend class AudienceInterstitial;
    friend class AudienceBanner;
    friend class AdColony;
    friend class Chartboost;
    friend class AppLovin;

    struct LoadDecision {
        bool fills = false;
        double delay = 0;
    };
    struct ShowRecord {
        ShowInfo info;
        std::string outcome;
        bool reward = false;
    };
    struct ActiveShow;

    // ---- for the clients ----
    LoadDecision decideLoad(Network network, const std::string& placement);
    // Runs `happening` once, from inside update(), `delay` seconds from now (next update at 0).
    void schedule(double delay, std::function<void()> happening);
    // Hands one event to its handlers now (from inside update(); otherwise at the next one),
    // with the network's duplicate and late copies.
    void deliver(Network network, std::function<void()> emission);
    // Starts a full-screen show; false (nothing recorded) when another one is on screen.
    // onStart runs at the next update(); returning false declines the show. onEnd gets the
    // outcome and whether the reward is granted.
    bool beginFullscreen(const ShowInfo& info, std::function<bool()> onStart,
                         std::function<void(Outcome, bool)> onEnd);
    // Keeps a show's record and returns its number; the record of a number, or null once it
    // has left the history.
    std::size_t recordShow(const ShowInfo& info, const std::string& outcome);
    ShowRecord* showRecord(std::size_t number);
    void sendMessage(const std::string& objectName, const std::string& text);
    void log(const std::string& line) const;

    void endShow(const std::shared_ptr<ActiveShow>& show, Outcome outcome);
    std::string applyTo(Network network, const std::string& setting, const std::string& value);

    eng::Random& random_;
    std::array<NetworkSettings, kNetworkCount> settings_;
    std::vector<std::string> settingErrors_;
    LogSink logSink_;
    MessageSink messageSink_;
    double now_ = 0;
    uint64_t nextSeq_ = 0;
    bool updating_ = false;
    bool showsEndedByDevice_ = false;
    std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;
    std::shared_ptr<ActiveShow> fullscreen_;
    // Only the last shows: the game shows ads at every level, and a whole session's records
    // would grow with every level played.
    static constexpr std::size_t kShowHistory = 64;
    std::deque<ShowRecord> shows_;
    std::size_t showsDropped_ = 0;  // records let go, oldest first

    std::unique_ptr<VendorAds> vendor_;
    std::unique_ptr<AudienceNetwork> audience_;
    std::unique_ptr<AdColony> adColony_;
    std::unique_ptr<Chartboost> chartboost_;
    std::unique_ptr<AppLovin> appLovin_;
};

}  // namespace eng::ads
