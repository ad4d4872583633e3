#pragma once
// The token every handler registration returns. While the token lives the handler stays
// registered; destroying (or resetting) it removes the handler, so a component that keeps its
// tokens as members takes its handlers with it when it is destroyed and no event can reach a
// dead owner. Move-only. A token may safely outlive the list it came from.
#include <cstdint>
#include <memory>

namespace eng::ads {

class Subscription {
public:
    // What a token unregisters from (implemented by HandlerList).
    class Registry {
    public:
        virtual ~Registry() = default;
        virtual void remove(uint64_t id) = 0;
        virtual bool contains(uint64_t id) const = 0;
    };

    Subscription() = default;
    Subscription(std::weak_ptr<Registry> registry, uint64_t id);
    ~Subscription();

    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Removes the handler now; the token is empty afterwards.
    void reset();
    // Whether the handler is still registered.
    bool active() const;

private:
    std::weak_ptr<Registry> registry_;
    uint64_t id_ = 0;
};

}  // namespace eng::ads
