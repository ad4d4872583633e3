#pragma once
// Audience Network objects registered with a scene object: the network keeps each alive until
// it is disposed, so the component that made them disposes them when it goes. A scene that is
// left takes its interstitials and rewarded objects with it (the run's banner stays).
#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Engine;
}

namespace game {

class RegisteredAds {
public:
    template <class Ad>
    void add(const std::shared_ptr<Ad>& ad) {
        std::erase_if(ads_, [](const Entry& e) { return e.alive.expired(); });
        std::weak_ptr<Ad> weak = ad;
        ads_.push_back({ad, [weak] {
                            if (auto a = weak.lock()) a->dispose();
                        }});
    }
    // Disposes every object still alive; does nothing once the run's ad service is gone (the
    // network went with it).
    void disposeAll(eng::Engine& engine);

private:
    struct Entry {
        std::weak_ptr<void> alive;
        std::function<void()> dispose;
    };
    std::vector<Entry> ads_;
};

}  // namespace game
