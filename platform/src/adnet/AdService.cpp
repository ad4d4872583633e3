/*
 * Drives the simulated ad networks on a clock of its own that moves only in update(). Network
 * clients ask it whether a load fills, queue work with schedule() and send events through
 * deliver(), which adds the configured duplicates and late repeats. One fullscreen slot is shared
 * by the networks: beginFullscreen() claims it, and the show ends by the configured outcome or by
 * finishFullscreen(). Settings are kept per network and read at the time of use, so a change
 * affects work already queued. Shows go into a bounded history that dumpJson() reports.
 */
#include "eng/ads/AdService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "eng/ads/AdColony.h"
#include "eng/ads/AppLovin.h"
#include "eng/ads/AudienceNetwork.h"
#include "eng/ads/Chartboost.h"
#include "eng/ads/VendorAds.h"

namespace eng::ads {

// Shared by the fullscreen slot and the queued start and end calls, so it outlives its time on
// screen. `record` is a number from recordShow(), not an index into the history.
struct AdService::ActiveShow {
    ShowInfo info;
    std::size_t record = 0;
    std::function<bool()> onStart;
    std::function<void(Outcome, bool)> onEnd;
    bool started = false;
    bool ended = false;
    std::optional<Outcome> finishRequested;
};

namespace {

// The constructor looks up exactly these names, so a setting added to applyTo() must be listed
// here too or it is not read at startup.
const std::vector<std::string> kSettingNames = {"fill_rate",   "load_delay",   "show_outcome",
                                                "reward",      "fail_loads",   "duplicate_events",
                                                "late_events", "other_content"};

// The whole text must be a finite number: "0.5x", "nan" and "1e999" (which overflows to infinity)
// are refused.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> parseBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::string formatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Trims spaces and tabs around each item and drops blank ones: "a, b c,,d" gives "a", "b c" and
// "d".
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        auto first = item.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        auto last = item.find_last_not_of(" \t");
        items.push_back(item.substr(first, last - first + 1));
    }
    return items;
}

std::size_t index(Network network) {
    return static_cast<std::size_t>(network);
}

}  // namespace

AdService::AdService(const eng::Settings& settings, eng::Random& random)
    : random_(random),
      vendor_(new VendorAds(*this)),
      audience_(new AudienceNetwork(*this)),
      adColony_(new AdColony(*this)),
      chartboost_(new Chartboost(*this)),
      appLovin_(new AppLovin(*this)) {
    for (int n = 0; n < kNetworkCount; ++n) {
        auto network = static_cast<Network>(n);
        for (const auto& setting : kSettingNames) {
            // Only the vendor network has this setting. For the others a value is passed over
            // silently here, while applySetting() answers with an error.
            if (setting == "other_content" && network != Network::Vendor) continue;
            std::string name = std::string("ads.") + toString(network) + "." + setting;
            auto value = settings.find(name);
            if (!value) continue;
            std::string error = applyTo(network, setting, *value);
            if (!error.empty()) {
                // Kept for setLogSink(), as no sink is set yet during construction.
                settingErrors_.push_back("setting " + name + ": " + error + "; the default stays");
            }
        }
    }
}

AdService::~AdService() = default;

// Moves the clock and runs what is due, in order of due time and then of queueing. A negative or
// non-finite step counts as 0, which still runs what is already due.
void AdService::update(double unscaledSeconds) {
    if (updating_) {
        log("ads: update() called from inside an ad event; ignored");
        return;
    }
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    now_ += unscaledSeconds;
    // Only what was queued before this update runs now; what handlers ask for waits.
    const uint64_t limit = nextSeq_;
    // Clears the flag on every way out, also when a handler throws; otherwise each later update
    // would be ignored as nested.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{updating_};
    updating_ = true;
    for (;;) {
        // Finds the first entry that is either in the future, which ends the loop, or queued
        // before this update. Due entries with a number of `limit` or above are stepped over and
        // stay for the next update, so a handler that keeps asking for more cannot hold this loop
        // forever. The search starts anew each round because the call just made may have changed
        // the queue.
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& entry) {
            return entry.first.first > now_ || entry.first.second < limit;
        });
        if (it == queue_.end() || it->first.first > now_) break;
        // Taken out of the queue before it runs, so it cannot run a second time even if it throws.
        auto happening = std::move(it->second);
        queue_.erase(it);
        happening();
    }
}

// Each new sink gets the startup setting errors again.
void AdService::setLogSink(LogSink sink) {
    logSink_ = std::move(sink);
    for (const auto& error : settingErrors_)
        log("ads: " + error);
}

void AdService::setMessageSink(MessageSink sink) {
    messageSink_ = std::move(sink);
}

// Set as soon as an ad claims the screen, before its start callback has run, and empty again
// before its end callback runs.
std::optional<ShowInfo> AdService::currentFullscreen() const {
    if (!fullscreen_) return std::nullopt;
    return fullscreen_->info;
}

// Frees the slot at once, so another ad can begin before this one's end callback has run. A second
// call finds the slot empty and does nothing.
void AdService::finishFullscreen(Outcome outcome) {
    if (!fullscreen_) return;
    auto show = fullscreen_;
    fullscreen_.reset();
    if (show->started) {
        schedule(0, [this, show, outcome] { endShow(show, outcome); });
    } else {
        // The start is still in the queue. It will run first and then end the show with this
        // outcome, so listeners never get the end before the start.
        show->finishRequested = outcome;
    }
}

std::vector<BannerInfo> AdService::banners() const {
    std::vector<BannerInfo> all;
    if (auto banner = vendor_->bannerInfo()) all.push_back(*banner);
    for (const auto& banner : audience_->bannerInfos())
        all.push_back(banner);
    if (auto banner = appLovin_->bannerInfo()) all.push_back(*banner);
    return all;
}

const AdService::NetworkSettings& AdService::settings(Network network) const {
    return settings_[index(network)];
}

std::string AdService::applySetting(const std::string& network, const std::string& setting,
                                    const std::string& value) {
    auto parsed = parseNetwork(network);
    if (!parsed) {
        return "unknown ad network \"" + network +
               "\"; expected vendor, audience, adcolony, chartboost or applovin";
    }
    std::string error = applyTo(*parsed, setting, value);
    if (!error.empty()) return "ads." + network + "." + setting + ": " + error;
    log("ads: setting ads." + network + "." + setting + " = " + value);
    return "";
}

// Returns an empty string on success; on an error the old value stays. The constructor uses it
// directly, and applySetting() adds the network's name to the error and logs the change.
std::string AdService::applyTo(Network network, const std::string& setting,
                               const std::string& value) {
    NetworkSettings& s = settings_[index(network)];
    auto quoted = "\"" + value + "\"";
    if (setting == "fill_rate") {
        auto number = parseNumber(value);
        if (!number || *number < 0 || *number > 1) {
            return "expected a number from 0 to 1, got " + quoted;
        }
        s.fillRate = *number;
    } else if (setting == "load_delay" || setting == "late_events") {
        auto number = parseNumber(value);
        if (!number || *number < 0) return "expected seconds (a number >= 0), got " + quoted;
        (setting == "load_delay" ? s.loadDelay : s.lateEvents) = *number;
    } else if (setting == "show_outcome") {
        auto outcome = parseOutcome(value);
        if (!outcome) return "expected finished, skipped, failed or closed, got " + quoted;
        s.showOutcome = *outcome;
    } else if (setting == "reward" || setting == "fail_loads" || setting == "duplicate_events") {
        auto flag = parseBool(value);
        if (!flag) return "expected true or false, got " + quoted;
        (setting == "reward"       ? s.reward
         : setting == "fail_loads" ? s.failLoads
                                   : s.duplicateEvents) = *flag;
    } else if (setting == "other_content" && network == Network::Vendor) {
        s.otherContent = splitList(value);
    } else {
        return "unknown setting \"" + setting +
               "\"; expected fill_rate, load_delay, show_outcome, reward, fail_loads, "
               "duplicate_events or late_events" +
               (network == Network::Vendor ? " or other_content" : "");
    }
    return "";
}

// Only an event the client accepts is logged; a refused one comes back as an error with the
// network and event in front.
std::string AdService::injectEvent(const std::string& network, const std::string& event,
                                   const std::vector<std::string>& args) {
    auto parsed = parseNetwork(network);
    if (!parsed) {
        return "unknown ad network \"" + network +
               "\"; expected vendor, audience, adcolony, chartboost or applovin";
    }
    std::string error;
    switch (*parsed) {
        case Network::Vendor:
            error = vendor_->inject(event, args);
            break;
        case Network::Audience:
            error = audience_->inject(event, args);
            break;
        case Network::AdColony:
            error = adColony_->inject(event, args);
            break;
        case Network::Chartboost:
            error = chartboost_->inject(event, args);
            break;
        case Network::AppLovin:
            error = appLovin_->inject(event, args);
            break;
    }
    if (!error.empty()) return network + " " + event + ": " + error;
    std::string line = "ads: injected " + network + " " + event;
    for (const auto& arg : args)
        line += " " + arg;
    log(line);
    return "";
}

nlohmann::json AdService::dumpJson() const {
    nlohmann::json dump;
    dump["time"] = now_;
    dump["fullscreen"] = nullptr;
    if (fullscreen_) {
        dump["fullscreen"] = {{"network", toString(fullscreen_->info.network)},
                              {"placement", fullscreen_->info.placement},
                              {"kind", toString(fullscreen_->info.kind)}};
    }
    // The clients' dumps must be in place before the loop below adds "settings" and "shows" to the
    // same entries; assigning them later would wipe those out.
    dump["vendor"] = vendor_->dumpJson();
    dump["audience"] = audience_->dumpJson();
    dump["adcolony"] = adColony_->dumpJson();
    dump["chartboost"] = chartboost_->dumpJson();
    dump["applovin"] = appLovin_->dumpJson();
    for (int n = 0; n < kNetworkCount; ++n) {
        const NetworkSettings& s = settings_[n];
        auto& entry = dump[toString(static_cast<Network>(n))];
        entry["settings"] = {{"fill_rate", s.fillRate},
                             {"load_delay", s.loadDelay},
                             {"show_outcome", toString(s.showOutcome)},
                             {"reward", s.reward},
                             {"fail_loads", s.failLoads},
                             {"duplicate_events", s.duplicateEvents},
                             {"late_events", s.lateEvents}};
        if (n == static_cast<int>(Network::Vendor))
            entry["settings"]["other_content"] = s.otherContent;
        entry["shows"] = nlohmann::json::array();
    }
    // Each network's shows, and all of them in the order they came.
    dump["shows"] = nlohmann::json::array();
    for (const auto& record : shows_) {
        nlohmann::json show = {{"placement", record.info.placement},
                               {"kind", toString(record.info.kind)},
                               {"outcome", record.outcome},
                               {"reward", record.reward}};
        // Pushed as a copy before the network's name is added: under its own network a show needs
        // no name, in the common list it does.
        dump[toString(record.info.network)]["shows"].push_back(show);
        show["network"] = toString(record.info.network);
        dump["shows"].push_back(std::move(show));
    }
    return dump;
}

// Decides when the load is requested, not when it completes, so a setting changed during the delay
// does not alter it. The caller does the waiting.
AdService::LoadDecision AdService::decideLoad(Network network, const std::string& placement) {
    const NetworkSettings& s = settings_[index(network)];
    LoadDecision decision;
    decision.delay = s.loadDelay;
    // With fail_loads on, no random number is drawn, which shifts the sequence for later draws.
    // The comparison is strict: 0.25 drawn against a rate of 0.25 does not fill, and a rate of 0
    // refuses a draw of 0.
    decision.fills = !s.failLoads && static_cast<double>(random_.value()) < s.fillRate;
    log(std::string("ads: ") + toString(network) + ": load of " + placement +
        (decision.fills ? " fills"
         : s.failLoads  ? " fails (fail_loads)"
                        : " gets no fill") +
        " in " + formatNumber(decision.delay) + " s");
    return decision;
}

void AdService::schedule(double delay, std::function<void()> happening) {
    // Written this way round so that NaN also becomes 0; a NaN time would break the ordering of
    // the queue.
    if (!(delay > 0)) delay = 0;
    // The growing number keeps entries of equal time in the order they were queued. During an
    // update now_ is already the new time: after a step from 10 to 11, a handler's delay of 0.5
    // falls due at 11.5, even if its own entry was due at 10.2.
    queue_.emplace(std::make_pair(now_ + delay, nextSeq_++), std::move(happening));
}

// Outside an update the event is queued and comes back here in the next one; inside, it is emitted
// at once, so events sent in a row keep their order.
void AdService::deliver(Network network, std::function<void()> emission) {
    if (!updating_) {
        schedule(0, [this, network, emission = std::move(emission)]() mutable {
            deliver(network, std::move(emission));
        });
        return;
    }
    const NetworkSettings& s = settings_[index(network)];
    emission();
    if (s.duplicateEvents) emission();
    // The repeat is queued as the bare emission, not through deliver(), so it is not repeated
    // again. With duplicate_events on and late_events at 2, one event arrives twice now and once 2
    // seconds later.
    if (s.lateEvents > 0) schedule(s.lateEvents, emission);
}

// True means the slot is taken and the start is queued; a false return leaves no record, so the
// caller writes its own. `onStart` may decline by returning false, and then `onEnd` is not called.
bool AdService::beginFullscreen(const ShowInfo& info, std::function<bool()> onStart,
                                std::function<void(Outcome, bool)> onEnd) {
    if (fullscreen_) {
        log(std::string("ads: ") + toString(info.network) + ": " + info.placement +
            " not shown, another ad is on screen");
        return false;
    }
    auto show = std::make_shared<ActiveShow>();
    show->info = info;
    show->onStart = std::move(onStart);
    show->onEnd = std::move(onEnd);
    show->record = recordShow(info, "showing");
    fullscreen_ = show;
    log(std::string("ads: ") + toString(info.network) + ": " + toString(info.kind) + " " +
        info.placement + " on screen");
    schedule(0, [this, show] {
        show->started = true;
        if (show->onStart && !show->onStart()) {
            // Marked as ended so that a later endShow() for it does nothing.
            show->ended = true;
            if (ShowRecord* record = showRecord(show->record)) record->outcome = "declined";
            // finishFullscreen() may have freed the slot before the start ran, and another show
            // may hold it by now; only this show's own claim is cleared.
            if (fullscreen_ == show) fullscreen_.reset();
            log(std::string("ads: ") + toString(show->info.network) + ": " + show->info.placement +
                " declined by a listener");
            return;
        }
        // An outcome requested before the start comes first, then the configured one. With
        // showsEndedByDevice_ set, the show stays on screen until finishFullscreen() is called.
        if (show->finishRequested) {
            endShow(show, *show->finishRequested);
        } else if (!showsEndedByDevice_) {
            endShow(show, settings_[index(show->info.network)].showOutcome);
        }
    });
    return true;
}

// Runs at most once per show. The slot is freed before `onEnd`, so a closed handler can show the
// next ad straight away.
void AdService::endShow(const std::shared_ptr<ActiveShow>& show, Outcome outcome) {
    if (show->ended) return;
    show->ended = true;
    if (fullscreen_ == show) fullscreen_.reset();
    // A reward needs all three: a rewarded ad, the outcome Finished, and the network's reward
    // setting on at this moment.
    bool reward = show->info.kind == AdKind::Rewarded && outcome == Outcome::Finished &&
                  settings_[index(show->info.network)].reward;
    if (ShowRecord* record = showRecord(show->record)) {
        record->outcome = toString(outcome);
        record->reward = reward;
    }
    log(std::string("ads: ") + toString(show->info.network) + ": " + show->info.placement +
        " ended " + toString(outcome) + (reward ? ", reward granted" : ""));
    if (show->onEnd) show->onEnd(outcome, reward);
}

// Returns a number that stays valid as old records fall off the front: with 3 dropped and 5 kept,
// the newest is 3 + 5 - 1 = 7.
std::size_t AdService::recordShow(const ShowInfo& info, const std::string& outcome) {
    shows_.push_back({info, outcome, false});
    if (shows_.size() > kShowHistory) {
        shows_.pop_front();
        ++showsDropped_;
    }
    return showsDropped_ + shows_.size() - 1;
}

// Gives nullptr for a record already dropped, which can happen when a show outlasts the history.
// With 3 dropped, number 7 is shows_[4] and number 2 is gone. The number must come from
// recordShow(), as there is no check at the upper end.
AdService::ShowRecord* AdService::showRecord(std::size_t number) {
    return number >= showsDropped_ ? &shows_[number - showsDropped_] : nullptr;
}

// A message without a sink or a receiver's name is logged and not kept, so a sink set later does
// not get it.
void AdService::sendMessage(const std::string& objectName, const std::string& text) {
    if (!messageSink_ || objectName.empty()) {
        log("ads: applovin: no receiver for \"" + text + "\"; dropped");
        return;
    }
    messageSink_(objectName, text);
}

void AdService::log(const std::string& line) const {
    if (logSink_) logSink_(line);
}

}  // namespace eng::ads
