/*
 * Looks up component and record types by name or C++ type, and turns JSON values into typed
 * fields. SceneBuilder finds a TypeInfo by the name in the file, then a FieldInfo for each key,
 * and the codecs here check a value's JSON kind before storing it. Problems go to the
 * FieldContext, whose fail() throws in SceneBuilder, so the code after a failed check relies on it
 * not returning. Templates and clips resolve at once, while references to scene objects wait until
 * the objects exist.
 */
#include "eng/Registry.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/Settings.h"

namespace eng {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    // Reached only by a value that matches none of the cases.
    return "?";
}

// A linear search that returns null for an unknown name; SceneBuilder::readComponent turns that
// null into a load error.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(const std::string& n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

TypeInfo& Registry::insert(std::type_index t, std::unique_ptr<TypeInfo> info) {
    // Taken before the move, which leaves info empty. The TypeInfo stays at the same heap address,
    // so the reference holds.
    TypeInfo& ref = *info;
    // Registering a type again (a second engine in one process) replaces the entry.
    byName_[info->name] = std::move(info);
    // byType_ only points at what byName_ owns, so it has to be updated whenever the entry is
    // replaced.
    byType_[t] = &ref;
    return ref;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo::Field* RecordInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const RecordInfo* Registry::findRecord(std::type_index t) const {
    auto it = records_.find(t);
    return it == records_.end() ? nullptr : &it->second;
}

// Walks the keys in the file, not the record's fields: a key left out keeps the value already in
// out, and an unknown key is an error. out must point to an object of the given type, because the
// field readers get it as a bare void*.
void readRecord(void* out, std::type_index type, const nlohmann::json& v, FieldContext& ctx) {
    const RecordInfo* info = ctx.registry().findRecord(type);
    if (!info) ctx.fail("a record type that is not registered");
    if (!v.is_object()) ctx.fail("expected an object with the fields of " + info->name);
    for (auto& [k, value] : v.items()) {
        const RecordInfo::Field* f = info->field(k);
        if (!f) ctx.fail("unknown field \"" + k + "\" of " + info->name);
        PlaceScope field(ctx, "." + k);
        f->read(out, value, ctx);
    }
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    for (auto& [n, i] : byName_)
        out.push_back(n);
    // Sorted so that callers do not depend on the map's own order.
    std::sort(out.begin(), out.end());
    return out;
}

// --- field readers ---------------------------------------------------------------------

void FieldCodec<int>::read(int& out, const nlohmann::json& v, FieldContext& ctx) {
    // The JSON text 3.0 is refused too, as the parser stores it as a floating-point number.
    if (!v.is_number_integer()) ctx.fail("expected a whole number");
    // Read wider than an int so that 2147483648 is refused instead of being cut to 32 bits.
    auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) ctx.fail("number out of the 32-bit range");
    out = static_cast<int>(n);
}

void FieldCodec<float>::read(float& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_number()) ctx.fail("expected a number");
    out = v.get<float>();
}

void FieldCodec<bool>::read(bool& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_boolean()) ctx.fail("expected true or false");
    out = v.get<bool>();
}

namespace {
// {"setting": "name"}: the value comes from the user's settings. Returns nullopt when the
// value is not such an object.
std::optional<std::string> settingName(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_object()) return std::nullopt;
    auto it = v.find("setting");
    // Once the value is an object it must have exactly this form; an extra key beside "setting"
    // fails rather than being ignored.
    if (v.size() != 1 || it == v.end() || !it->is_string())
        ctx.fail("expected {\"setting\": \"name\"}");
    return it->get<std::string>();
}
}  // namespace

void FieldCodec<std::string>::read(std::string& out, const nlohmann::json& v, FieldContext& ctx) {
    // A non-object value yields nullopt and falls through to the plain text check below.
    if (auto name = settingName(v, ctx)) {
        auto value = ctx.settings().find(*name);
        if (!value) ctx.fail("the setting \"" + *name + "\" is not set");
        out = *value;
        return;
    }
    if (!v.is_string()) ctx.fail("expected a text or {\"setting\": \"name\"}");
    out = v.get<std::string>();
}

// Text written directly in the file is refused, so the value can come only from the settings. The
// messages quote the setting's name, not its value.
void FieldCodec<Secret>::read(Secret& out, const nlohmann::json& v, FieldContext& ctx) {
    auto name = settingName(v, ctx);
    if (!name) ctx.fail("a credential must name a setting: {\"setting\": \"name\"}");
    auto value = ctx.settings().find(*name);
    if (!value) ctx.fail("the setting \"" + *name + "\" is not set");
    out = Secret(*value);
}

void FieldCodec<Vec3>::read(Vec3& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array() || v.size() != 3) ctx.fail("expected [x, y, z]");
    for (auto& e : v)
        if (!e.is_number()) ctx.fail("expected [x, y, z]");
    // Assigned only after all three elements have passed, so a failure leaves out unchanged.
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void FieldCodec<Color>::read(Color& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        ctx.fail("expected [r, g, b] or [r, g, b, a]");
    for (auto& e : v)
        if (!e.is_number()) ctx.fail("expected colour components as numbers");
    // Without a fourth component alpha is 1: [1, 0, 0] becomes (1, 0, 0, 1).
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
           v.size() == 4 ? v[3].get<float>() : 1.0f};
}

void readObjectRef(const nlohmann::json& v, FieldContext& ctx,
                   std::function<void(SceneObject*, const std::string& place)> assign) {
    // Null and empty text both mean no object, and are assigned at once with nothing deferred.
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        assign(nullptr, ctx.place());
        return;
    }
    if (!v.is_string()) ctx.fail("expected an object name or path");
    std::string ref = v.get<std::string>();
    // Copied now because the context's place will have moved on by the time the step runs.
    std::string place = ctx.place();
    FieldContext* c = &ctx;
    // The target may come later in the file than the object that refers to it, so the lookup waits
    // for SceneBuilder::finish(). The step keeps a pointer to the context, which must outlive it.
    ctx.defer([c, ref, place, assign] {
        SceneObject* o = c->findObject(ref);
        if (!o) c->failAt(place, "no object \"" + ref + "\"");
        assign(o, place);
    });
}

// An unregistered type has no name to show, so the text then reads "has no such component".
std::string componentMissing(const SceneObject& o, std::type_index type) {
    const TypeInfo* info = o.engine().registry().find(type);
    return "object \"" + o.name() + "\" has no " + (info ? info->name : std::string("such")) +
           " component";
}

void FieldCodec<SceneObject*>::read(SceneObject*& out, const nlohmann::json& v, FieldContext& ctx) {
    // The field is written when the deferred step runs, so it must not change address before then.
    // A component's own members qualify: it is handed over by unique_ptr and does not move.
    SceneObject** slot = &out;
    readObjectRef(v, ctx, [slot](SceneObject* o, const std::string&) { *slot = o; });
}

void FieldCodec<const ObjectTemplate*>::read(const ObjectTemplate*& out, const nlohmann::json& v,
                                             FieldContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) ctx.fail("expected a template name");
    // Resolved immediately, unlike an object reference; a name that cannot be used fails inside
    // findTemplate().
    out = &ctx.findTemplate(v.get<std::string>());
}

void FieldCodec<const AudioClip*>::read(const AudioClip*& out, const nlohmann::json& v,
                                        FieldContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) ctx.fail("expected an audio clip name");
    out = &ctx.findClip(v.get<std::string>());
}

}  // namespace eng
