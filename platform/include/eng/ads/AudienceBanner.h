#pragma once
// An Audience Network banner view for one placement and height. load(), then show it at a
// vertical offset or docked at the top or bottom edge (centred horizontally); a show before
// it has loaded does nothing and returns false. The first show logs an impression.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "eng/ads/AdTypes.h"
#include "eng/ads/HandlerList.h"
#include "eng/ads/Subscription.h"

namespace eng::ads {

class AudienceNetwork;

class AudienceBanner : public std::enable_shared_from_this<AudienceBanner> {
public:
    enum class Dock { Top, Bottom };

    const std::string& placement() const { return placement_; }

    [[nodiscard]] Subscription onLoaded(std::function<void()> handler);
    [[nodiscard]] Subscription onFailed(std::function<void(const std::string& error)> handler);
    [[nodiscard]] Subscription onImpression(std::function<void()> handler);
    [[nodiscard]] Subscription onClicked(std::function<void()> handler);

    void load();
    bool isLoaded() const { return state_ == State::Loaded; }
    bool show(double offsetY);
    bool show(Dock dock);
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    friend class AudienceNetwork;
    BannerInfo info() const;
    nlohmann::json dumpJson() const;
    enum class State { New, Loading, Loaded, Failed };

    AudienceBanner(AudienceNetwork& network, std::string placement, int height);
    bool place(VerticalAnchor vertical, double offset);
    void deliver(std::function<void(AudienceBanner&)> emission);
    std::string inject(const std::string& event, const std::vector<std::string>& args);

    AudienceNetwork& network_;
    std::string placement_;
    State state_ = State::New;
    bool disposed_ = false;
    bool impressionLogged_ = false;
    BannerInfo info_;
    HandlerList<void()> loaded_;
    HandlerList<void(const std::string&)> failed_;
    HandlerList<void()> impression_;
    HandlerList<void()> clicked_;
};

}  // namespace eng::ads
