#pragma once
// A credential (an ad network key or signature). It cannot be streamed, formatted or
// converted to text by accident: the only way to the value is reveal(), which the
// network clients call when they hand it to their service.
#include <string>
#include <utility>

namespace eng {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}

    bool empty() const { return value_.empty(); }
    const std::string& reveal() const { return value_; }
    // What logs, dumps and screens show in its place.
    static constexpr const char* kMasked = "<hidden>";

    bool operator==(const Secret& o) const { return value_ == o.value_; }

private:
    std::string value_;
};

}  // namespace eng
