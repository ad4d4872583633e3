#pragma once
// The component registry: every component type lists its fields and handlers under the
// names that scene files, button bindings and scheduled calls use.
//
//     registry.add<InGamelevleGreen>("InGamelevleGreen")
//         .field("coinz", &InGamelevleGreen::coinz)
//         .handler("Pause_button", &InGamelevleGreen::Pause_button);
//
// Field types a scene can set: int, float, bool, std::string, Secret, Vec3, Color,
// SceneObject*, a pointer to any registered component type (found on the referenced
// object), const ObjectTemplate*, const AudioClip*, a plain record registered with
// record<T>() (a JSON object of its fields), and std::vector of any of these.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "eng/Arg.h"
#include "eng/Color.h"
#include "eng/Component.h"
#include "eng/Math.h"
#include "eng/SceneObject.h"
#include "eng/Secret.h"

namespace eng {

class SceneObject;
class ObjectTemplate;
struct AudioClip;
class Settings;
class Registry;

// A scene or template file that cannot be loaded; the message names the file and the place.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field reader may ask of the loader while a scene or template is being built.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Where in the file the value being read sits ("objects[2].components[0].coinz").
    virtual std::string place() const = 0;
    [[noreturn]] virtual void fail(const std::string& message) const = 0;
    [[noreturn]] virtual void failAt(const std::string& place,
                                     const std::string& message) const = 0;
    // Runs after every object of the file exists: references are resolved there.
    virtual void defer(std::function<void()> step) = 0;
    // nullptr when nothing answers to the name or path.
    virtual SceneObject* findObject(const std::string& nameOrPath) const = 0;
    virtual const ObjectTemplate& findTemplate(const std::string& name) const = 0;
    virtual const AudioClip& findClip(const std::string& name) const = 0;
    virtual const Settings& settings() const = 0;
    virtual const Registry& registry() const = 0;
    // Narrows the place while a part of a value (an array element, a record's field) is read:
    // appends to it and returns its length before, which cutPlace brings back.
    virtual size_t extendPlace(std::string_view suffix) = 0;
    virtual void cutPlace(size_t length) = 0;
};

// Adds `suffix` ("[2]", ".costToUnlock") to the place for as long as it lives.
class PlaceScope {
public:
    PlaceScope(FieldContext& ctx, std::string_view suffix)
        : ctx_(ctx), length_(ctx.extendPlace(suffix)) {}
    ~PlaceScope() { ctx_.cutPlace(length_); }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    FieldContext& ctx_;
    size_t length_;
};

template <typename T, typename = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
};

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint8_t steps = kEveryStep;     // the StepFlags the type overrides
    std::vector<FieldInfo> fields;  // in declaration order
    std::vector<HandlerInfo> handlers;

    const FieldInfo* field(const std::string& n) const;
    const HandlerInfo* handler(const std::string& n) const;
};

// A plain record (an aggregate, not a component) that scenes write as a JSON object of its
// fields, such as one item of a shop's list.
struct RecordInfo {
    struct Field {
        std::string name;
        std::function<void(void*, const nlohmann::json&, FieldContext&)> read;
    };
    std::string name;
    std::vector<Field> fields;  // in declaration order
    const Field* field(const std::string& n) const;
};

template <typename R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <typename M>
    RecordBuilder& field(const std::string& name, M R::*member) {
        info_.fields.push_back(
            {name, [member](void* r, const nlohmann::json& v, FieldContext& ctx) {
                 FieldCodec<M>::read(static_cast<R*>(r)->*member, v, ctx);
             }});
        return *this;
    }

private:
    RecordInfo& info_;
};

template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename M>
    TypeBuilder& field(const std::string& name, M C::*member) {
        info_.fields.push_back(
            {name, [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                 FieldCodec<M>::read(static_cast<C&>(c).*member, v, ctx);
             }});
        return *this;
    }
    // A static field set from the scene (rare; the scene's value overwrites the run's).
    template <typename M>
    TypeBuilder& staticField(const std::string& name, M* member) {
        info_.fields.push_back(
            {name, [member](Component&, const nlohmann::json& v, FieldContext& ctx) {
                 FieldCodec<M>::read(*member, v, ctx);
             }});
        return *this;
    }

    TypeBuilder& handler(const std::string& name, void (C::*fn)()) {
        return add(name, ArgKind::None,
                   [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); });
    }
    TypeBuilder& handler(const std::string& name, void (C::*fn)(int)) {
        return add(name, ArgKind::Int, [fn](Component& c, const Arg& a) {
            (static_cast<C&>(c).*fn)(std::get<int>(a));
        });
    }
    TypeBuilder& handler(const std::string& name, void (C::*fn)(bool)) {
        return add(name, ArgKind::Bool, [fn](Component& c, const Arg& a) {
            (static_cast<C&>(c).*fn)(std::get<bool>(a));
        });
    }
    TypeBuilder& handler(const std::string& name, void (C::*fn)(float)) {
        return add(name, ArgKind::Float, [fn](Component& c, const Arg& a) {
            (static_cast<C&>(c).*fn)(std::get<float>(a));
        });
    }
    // A handler that another layer adds to a type it does not own (the game's additions to a
    // kit's component).
    TypeBuilder& handler(const std::string& name, std::function<void(C&)> fn) {
        return add(name, ArgKind::None, [fn](Component& c, const Arg&) { fn(static_cast<C&>(c)); });
    }
    TypeBuilder& handler(const std::string& name, void (C::*fn)(const std::string&)) {
        return add(name, ArgKind::String, [fn](Component& c, const Arg& a) {
            (static_cast<C&>(c).*fn)(std::get<std::string>(a));
        });
    }

private:
    TypeBuilder& add(const std::string& name, ArgKind kind,
                     std::function<void(Component&, const Arg&)> call) {
        info_.handlers.push_back({name, kind, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

// The per-frame steps C overrides: a step that neither C nor a base between declares is
// still Component's own, empty one.
template <typename C>
constexpr uint8_t overriddenSteps() {
    uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&C::onFrame), void (Component::*)()>)
        steps |= kFrameStep;
    if constexpr (!std::is_same_v<decltype(&C::onLateFrame), void (Component::*)()>)
        steps |= kLateFrameStep;
    if constexpr (!std::is_same_v<decltype(&C::onGui), void (Component::*)()>) steps |= kGuiStep;
    return steps;
}

class Registry {
public:
    template <typename C>
    TypeBuilder<C> add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, C>);
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = [] { return std::unique_ptr<Component>(new C()); };
        info->steps = overriddenSteps<C>();
        TypeInfo& ref = insert(std::type_index(typeid(C)), std::move(info));
        return TypeBuilder<C>(ref);
    }
    // The builder of a type registered before, to add fields or handlers to it.
    template <typename C>
    TypeBuilder<C> extend() {
        auto it = byType_.find(std::type_index(typeid(C)));
        if (it == byType_.end()) throw std::logic_error("extending a type that is not registered");
        return TypeBuilder<C>(*it->second);
    }
    const TypeInfo* find(const std::string& name) const;
    template <typename C>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(C)));
    }
    const TypeInfo* find(std::type_index t) const;
    bool contains(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> typeNames() const;

    // A plain record type that component fields hold (alone or in vectors).
    template <typename R>
    RecordBuilder<R> record(const std::string& name) {
        static_assert(std::is_aggregate_v<R> && !std::is_base_of_v<Component, R>);
        RecordInfo& info = records_[std::type_index(typeid(R))];
        info = RecordInfo{name, {}};  // registering again replaces the fields
        return RecordBuilder<R>(info);
    }
    const RecordInfo* findRecord(std::type_index t) const;

private:
    TypeInfo& insert(std::type_index t, std::unique_ptr<TypeInfo> info);
    // Looked up once per component of every scene load.
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, RecordInfo> records_;
};

// --- field readers ---------------------------------------------------------------------

template <>
struct FieldCodec<int> {
    static void read(int& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<float> {
    static void read(float& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<bool> {
    static void read(bool& out, const nlohmann::json& v, FieldContext& ctx);
};
// A literal text, or {"setting": "name"} for a value from the user's settings.
template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const nlohmann::json& v, FieldContext& ctx);
};
// Only {"setting": "name"}: credentials never stand in scene files.
template <>
struct FieldCodec<Secret> {
    static void read(Secret& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void read(Color& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<SceneObject*> {
    static void read(SceneObject*& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<const ObjectTemplate*> {
    static void read(const ObjectTemplate*& out, const nlohmann::json& v, FieldContext& ctx);
};
template <>
struct FieldCodec<const AudioClip*> {
    static void read(const AudioClip*& out, const nlohmann::json& v, FieldContext& ctx);
};

// Resolves an object reference after every object exists; null or "" leaves nullptr.
void readObjectRef(const nlohmann::json& v, FieldContext& ctx,
                   std::function<void(SceneObject*, const std::string& place)> assign);
std::string componentMissing(const SceneObject& o, std::type_index type);

template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(T*& out, const nlohmann::json& v, FieldContext& ctx) {
        T** slot = &out;
        FieldContext* c = &ctx;
        readObjectRef(v, ctx, [slot, c](SceneObject* o, const std::string& place) {
            if (!o) {
                *slot = nullptr;
                return;
            }
            T* t = o->template get<T>();
            if (!t) c->failAt(place, componentMissing(*o, std::type_index(typeid(T))));
            *slot = t;
        });
    }
};

// Fills a registered record from a JSON object; fields it does not name keep their defaults.
void readRecord(void* out, std::type_index type, const nlohmann::json& v, FieldContext& ctx);

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && std::is_aggregate_v<T>>> {
    static void read(T& out, const nlohmann::json& v, FieldContext& ctx) {
        readRecord(&out, std::type_index(typeid(T)), v, ctx);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& out, const nlohmann::json& v, FieldContext& ctx) {
        if (!v.is_array()) ctx.fail("expected an array");
        // Elements may be filled in later (references), so the vector must not move again.
        out.assign(v.size(), T{});
        for (size_t i = 0; i < v.size(); ++i) {
            PlaceScope element(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<T>::read(out[i], v[i], ctx);
        }
    }
};

}  // namespace eng
