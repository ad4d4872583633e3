/*
 * Loads a binding from JSON and later calls the handler it names. Reading stores the names and
 * argument first, then checks them against the target object in a callback given to readObjectRef,
 * which assigns target last. Invoking does nothing while target is null, and it finds the
 * component and handler by name on each call instead of keeping pointers to them.
 */
#include "eng/HandlerBinding.h"

#include "eng/Engine.h"

namespace eng {

void HandlerBinding::invoke(const Arg& value) const {
    if (!target) return;
    Component* c = target->getByTypeName(component);
    if (!c) return;
    const HandlerInfo* h = c->type().handler(handler);
    if (!h) return;
    h->call(*c, passesValue ? value : arg);
}

namespace {
Arg readArg(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Integers are tested before is_number, which is also true for them; the other order would
    // turn 3 into 3.0f.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    // Null, arrays and objects end up here as an empty Arg, which the caller rejects when "arg"
    // was given.
    return {};
}
}  // namespace

void FieldCodec<HandlerBinding>::read(HandlerBinding& out, const nlohmann::json& v,
                                      FieldContext& ctx) {
    if (!v.is_object())
        ctx.fail("a binding is {\"target\", \"component\", \"handler\"[, \"arg\"]}");
    for (auto& [k, e] : v.items()) {
        (void)e;
        if (k != "target" && k != "component" && k != "handler" && k != "arg")
            ctx.fail("unknown key \"" + k + "\" in a binding");
    }
    auto t = v.find("target"), c = v.find("component"), h = v.find("handler");
    if (t == v.end() || !t->is_string() || c == v.end() || !c->is_string() || h == v.end() ||
        !h->is_string())
        ctx.fail("a binding needs \"target\", \"component\" and \"handler\" texts");
    out.component = c->get<std::string>();
    out.handler = h->get<std::string>();
    bool hasArg = v.contains("arg");
    if (hasArg) {
        out.arg = readArg(v["arg"]);
        if (argKind(out.arg) == ArgKind::None) ctx.fail("\"arg\" must be a number, bool or text");
    }
    // The callback holds pointers, so the binding and the context must stay in place until it has
    // run.
    HandlerBinding* slot = &out;
    FieldContext* cx = &ctx;
    readObjectRef(*t, ctx, [slot, cx, hasArg](SceneObject* o, const std::string& place) {
        if (!o) cx->failAt(place, "a binding needs a target object");
        Component* comp = o->getByTypeName(slot->component);
        if (!comp)
            cx->failAt(place,
                       "object \"" + o->name() + "\" has no " + slot->component + " component");
        const HandlerInfo* hi = comp->type().handler(slot->handler);
        if (!hi)
            cx->failAt(place, "unknown handler \"" + slot->handler + "\" of " + slot->component);
        ArgKind given = argKind(slot->arg);
        // An integer widens for a Float handler, so 2 becomes 2.0f. Nothing converts the other
        // way: 2.5 for an Int handler fails below.
        if (hasArg && hi->arg == ArgKind::Float && given == ArgKind::Int) {
            slot->arg = static_cast<float>(std::get<int>(slot->arg));
            given = ArgKind::Float;
        }
        // With no "arg", a Bool or Float handler takes the value given to invoke. Other kinds go
        // on to the comparison, where an empty argument suits only a handler that takes none.
        if (!hasArg && (hi->arg == ArgKind::Bool || hi->arg == ArgKind::Float)) {
            slot->passesValue = true;  // a toggle's or slider's new value
        } else if (given != hi->arg) {
            cx->failAt(place, "handler \"" + slot->handler + "\" takes " + argKindName(hi->arg) +
                                  ", the binding gives " + argKindName(given));
        }
        slot->target = o;
    });
}

}  // namespace eng
