#pragma once
// A widget's binding to a handler of a component, by name, as a scene file writes it:
//   {"target": "GameController", "component": "InGamelevleGreen", "handler": "Pause_button"}
// with an optional "arg" (int, bool, float or string). A toggle or slider binding without an
// "arg" on a bool or float handler passes the widget's new value.
#include <string>

#include "eng/Arg.h"
#include "eng/Registry.h"

namespace eng {

struct HandlerBinding {
    SceneObject* target = nullptr;
    std::string component;
    std::string handler;
    Arg arg;
    bool passesValue = false;

    // Calls the handler; `value` is used when the binding passes the widget's value.
    void invoke(const Arg& value = {}) const;
};

template <>
struct FieldCodec<HandlerBinding> {
    static void read(HandlerBinding& out, const nlohmann::json& v, FieldContext& ctx);
};

}  // namespace eng
