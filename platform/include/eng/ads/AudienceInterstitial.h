#pragma once
// An Audience Network interstitial for one placement: attach handlers, load(), show() once
// loaded, dispose() when done. Events of a disposed object are dropped. A show that fails to
// play reports "activity destroyed" without "closed".
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "eng/ads/HandlerList.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {

class AudienceNetwork;

class AudienceInterstitial : public std::enable_shared_from_this<AudienceInterstitial> {
public:
    const std::string& placement() const { return placement_; }

    [[nodiscard]] Subscription onLoaded(std::function<void()> handler);
    [[nodiscard]] Subscription onFailed(std::function<void(const std::string& error)> handler);
    [[nodiscard]] Subscription onImpression(std::function<void()> handler);
    [[nodiscard]] Subscription onClicked(std::function<void()> handler);
    [[nodiscard]] Subscription onClosed(std::function<void()> handler);
    [[nodiscard]] Subscription onActivityDestroyed(std::function<void()> handler);

    // Ignored while loading, loaded or on screen.
    void load();
    bool isLoaded() const { return state_ == State::Loaded; }
    // True when the show began; false (nothing shown) when not loaded, disposed, or another ad
    // is on screen.
    bool show();
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    friend class AudienceNetwork;
    nlohmann::json dumpJson() const;
    enum class State { New, Loading, Loaded, Failed, Showing, Shown };

    AudienceInterstitial(AudienceNetwork& network, std::string placement);
    // Delivers an event to this object's handlers unless it has been destroyed or disposed.
    void deliver(std::function<void(AudienceInterstitial&)> emission);
    std::string inject(const std::string& event, const std::vector<std::string>& args);

    AudienceNetwork& network_;
    std::string placement_;
    State state_ = State::New;
    bool disposed_ = false;
    HandlerList<void()> loaded_;
    HandlerList<void(const std::string&)> failed_;
    HandlerList<void()> impression_;
    HandlerList<void()> clicked_;
    HandlerList<void()> closed_;
    HandlerList<void()> activityDestroyed_;
};

}  // namespace eng::ads
