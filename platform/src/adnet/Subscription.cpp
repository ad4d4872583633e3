/*
 * Ties a registration to the lifetime of a token: destroying, resetting or overwriting the token
 * removes its id from the registry. The registry is held weakly, so a token that outlives it does
 * nothing.
 */
#include "eng/ads/Subscription.h"

#include <utility>

namespace eng::ads {

Subscription::Subscription(std::weak_ptr<Registry> registry, uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

Subscription::~Subscription() {
    reset();
}

Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {
    other.registry_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Gives up the registration held so far; otherwise it would stay in its registry with no
        // token left to remove it.
        reset();
        registry_ = std::move(other.registry_);
        other.registry_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::reset() {
    if (auto registry = registry_.lock()) registry->remove(id_);
    registry_.reset();
    id_ = 0;
}

bool Subscription::active() const {
    auto registry = registry_.lock();
    return registry && registry->contains(id_);
}

}  // namespace eng::ads
