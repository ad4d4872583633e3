#pragma once
// The one handler-registration mechanism of the ad clients: a list of std::function handlers
// for one event, each registration answered with a Subscription token.
//
// emit() calls the handlers registered when it starts, in registration order; a handler that
// is removed meanwhile (also by an earlier handler of the same emit) is not called, and one
// added meanwhile waits for the next emit. A handler may remove itself while it runs.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "eng/ads/Subscription.h"

namespace eng::ads {

template <class Signature>
class HandlerList;

template <class R, class... Args>
class HandlerList<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    // An empty handler registers nothing and returns an empty token.
    [[nodiscard]] Subscription add(Handler handler) {
        if (!handler) return {};
        uint64_t id = slots_->nextId++;
        slots_->handlers.emplace(id, std::move(handler));
        return Subscription(slots_, id);
    }

    void emit(Args... args) const {
        auto slots = slots_;  // keeps the list alive while handlers run
        for (uint64_t id : snapshot(*slots)) {
            auto it = slots->handlers.find(id);
            if (it == slots->handlers.end()) continue;
            Handler handler = it->second;  // a copy: the handler may remove itself
            handler(args...);
        }
    }

    // For questions put to the listeners: true unless some handler answers false.
    bool allAgree(Args... args) const requires std::same_as<R, bool> {
        auto slots = slots_;
        bool agree = true;
        for (uint64_t id : snapshot(*slots)) {
            auto it = slots->handlers.find(id);
            if (it == slots->handlers.end()) continue;
            Handler handler = it->second;
            if (!handler(args...)) agree = false;
        }
        return agree;
    }

    std::size_t size() const { return slots_->handlers.size(); }

private:
    struct Slots final : Subscription::Registry {
        std::map<uint64_t, Handler> handlers;
        uint64_t nextId = 1;
        void remove(uint64_t id) override { handlers.erase(id); }
        bool contains(uint64_t id) const override { return handlers.count(id) != 0; }
    };

    static std::vector<uint64_t> snapshot(const Slots& slots) {
        std::vector<uint64_t> ids;
        ids.reserve(slots.handlers.size());
        for (const auto& entry : slots.handlers)
            ids.push_back(entry.first);
        return ids;
    }

    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace eng::ads
