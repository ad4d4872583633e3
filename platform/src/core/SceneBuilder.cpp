#include "SceneBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "JsonFile.h"

namespace eng {

namespace {
// In the order of SceneBuilder::Key, then "template".
constexpr std::string_view kObjectKeys[] = {"name",     "tag",      "layer", "active",
                                            "position", "rotation", "scale", "components",
                                            "children", "template"};
constexpr int kTemplateKey = SceneBuilder::KeyCount;

// The key's place in kObjectKeys, -1 for a key an object does not have.
int objectKey(const std::string& k) {
    for (int i = 0; i <= kTemplateKey; ++i)
        if (k == kObjectKeys[i]) return i;
    return -1;
}

Vec3 readVec3(const nlohmann::json& v, const SceneBuilder& ctx, const char* what) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        ctx.fail(std::string(what) + " must be an array of three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Rotation in a file: [yaw, pitch, roll] in degrees.
Quat readRotation(const nlohmann::json& v, const SceneBuilder& ctx) {
    Vec3 r = readVec3(v, ctx, "rotation ([yaw, pitch, roll])");
    return Quat::fromYawPitchRoll(r.x, r.y, r.z);
}
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, Scene& target, std::string file)
    : engine_(engine), target_(target), file_(std::move(file)) {}

std::string SceneBuilder::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot be read");
    // Read straight into text of the file's size, in large pieces (a string stream grew its
    // copy step by step).
    std::string text;
    std::error_code unknownSize;
    if (const auto size = std::filesystem::file_size(path, unknownSize); !unknownSize)
        text.reserve(size);
    char chunk[16384];
    try {
        while (std::streamsize n = in.rdbuf()->sgetn(chunk, sizeof chunk))
            text.append(chunk, static_cast<size_t>(n));
    } catch (const std::ios_base::failure&) {
        // What was read stands (nothing, for a folder): the parser names the place it stops.
    }
    return text;
}

nlohmann::json SceneBuilder::parseJson(const std::string& text, const std::string& file) {
    return parseJsonFile(text, file);
}

void SceneBuilder::fail(const std::string& message) const {
    throw LoadError(file_ + ": " + (place_.empty() ? "" : place_ + ": ") + message);
}

void SceneBuilder::failAt(const std::string& place, const std::string& message) const {
    throw LoadError(file_ + ": " + (place.empty() ? "" : place + ": ") + message);
}

void SceneBuilder::parseScene(const std::string& text) {
    // Parsing is most of a scene load: a load whose text is byte for byte the one this engine
    // parsed last time for the file (a restart, a menu opened again) builds from the kept
    // tree, and any change to the file is parsed anew. Scenes are the build list's, so this
    // keeps at most one tree per scene of the game.
    Engine::ParsedScene& parsed = engine_.parsedScenes_[file_];
    if (!parsed.json || parsed.text != text) {
        parsed.json.reset();  // a file that no longer parses keeps nothing
        parsed.json = std::make_shared<const nlohmann::json>(parseJson(text, file_));
        parsed.text = text;
    }
    root_ = parsed.json;
    const nlohmann::json& root = *root_;
    place_.clear();
    if (!root.is_object()) fail("a scene file holds a JSON object with \"objects\"");
    for (auto& [k, v] : root.items()) {
        if (k != "objects") fail("unknown key \"" + k + "\" at the top of the scene");
        (void)v;
    }
    auto it = root.find("objects");
    if (it == root.end() || !it->is_array()) fail("\"objects\" must be an array");
    for (size_t i = 0; i < it->size(); ++i)
        flatten((*it)[i], -1, "objects[" + std::to_string(i) + "]", -1);
}

void SceneBuilder::prepareTemplate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation) {
    file_ = tmpl.file();
    isTemplate_ = true;
    templateName_ = tmpl.name();
    placing_ = {tmpl.name()};
    templatePosition_ = position;
    templateRotation_ = rotation;
    flatten(tmpl.object(), -1, "object", -1);
    work_.front().templateRoot = true;
}

void SceneBuilder::flatten(const nlohmann::json& object, int parent, const std::string& place,
                           int scope) {
    place_ = place;
    if (!object.is_object()) fail("an object must be a JSON object");
    const nlohmann::json* json = &object;
    bool placed = false;
    Keys entryKeys{};
    if (auto t = object.find("template"); t != object.end()) {
        // A template placed in the scene: its object, with this entry's name and pose.
        if (!t->is_string()) fail("\"template\" must be a template name");
        const ObjectTemplate& tmpl = findTemplate(t->get<std::string>());
        // A template that places itself, directly or through others, would never end.
        if (std::find(placing_.begin(), placing_.end(), tmpl.name()) != placing_.end()) {
            std::string chain;
            for (const auto& n : placing_)
                chain += "\"" + n + "\" -> ";
            fail("template \"" + tmpl.name() + "\" places itself (" + chain + "\"" + tmpl.name() +
                 "\")");
        }
        placing_.push_back(tmpl.name());
        for (auto& [k, v] : object.items()) {
            if (k == "template") continue;
            const int key = objectKey(k);
            if (key < 0 || key == Components || key == Children)
                fail(
                    "a template entry may only set name, tag, layer, active, position, "
                    "rotation and scale, not \"" +
                    k + "\"");
            entryKeys[static_cast<size_t>(key)] = &v;
        }
        // The template's object, read through the entry: the entry's keys win.
        placed = true;
        json = &tmpl.object();
        // Its references stay inside this instance: ten placed creatures, ten health bars.
        scope = static_cast<int>(work_.size());
    }
    // Where each key's value is, found once: building the object reads them from here.
    Keys keys{};
    for (auto& [k, v] : json->items()) {
        const int key = objectKey(k);
        if (key < 0) fail("unknown key \"" + k + "\" on an object");
        if (key != kTemplateKey) keys[static_cast<size_t>(key)] = &v;
    }
    for (size_t key = 0; key < KeyCount; ++key)
        if (entryKeys[key]) keys[key] = entryKeys[key];
    const nlohmann::json* name = keys[Name];
    if (!name || !name->is_string()) fail("every object needs a \"name\" text");
    const std::string& nameText = name->get_ref<const std::string&>();
    std::string here;
    here.reserve(place.size() + nameText.size() + 4);
    here.append(place).append("(\"").append(nameText).append("\")");
    int index = static_cast<int>(work_.size());
    work_.push_back({keys, parent, here, false, scope});
    if (const nlohmann::json* ch = keys[Children]) {
        if (!ch->is_array()) failAt(here, "\"children\" must be an array");
        std::string childPlace;
        for (size_t i = 0; i < ch->size(); ++i) {
            childPlace.assign(here).append(".children[").append(std::to_string(i)).append("]");
            flatten((*ch)[i], index, childPlace, scope);
        }
    }
    if (placed) placing_.pop_back();
}

bool SceneBuilder::buildSome(size_t count) {
    made_.resize(work_.size(), nullptr);
    for (size_t n = 0; n < count && next_ < work_.size(); ++n, ++next_)
        build(work_[next_], next_);
    return next_ >= work_.size();
}

void SceneBuilder::build(const Work& w, size_t index) {
    place_ = w.place;
    scope_ = w.scope;
    SceneObject* parent = w.parent >= 0 ? made_[static_cast<size_t>(w.parent)] : nullptr;
    // An instance of a template is named after the template.
    SceneObject& o =
        w.templateRoot ? target_.createObject(templateName_ + "(Clone)", parent)
                       : target_.createObject(w.keys[Name]->get_ref<const std::string&>(), parent);
    made_[index] = &o;
    created_.push_back(&o);

    if (auto v = w.keys[Tag]) {
        if (!v->is_string()) fail("\"tag\" must be a text");
        o.setTag(v->get<std::string>());
    }
    if (auto v = w.keys[Layer]) {
        if (!v->is_number_integer() || v->get<int>() < 0 || v->get<int>() > 31)
            fail("\"layer\" must be a whole number from 0 to 31");
        o.setLayer(v->get<int>());
    }
    if (auto v = w.keys[Active]) {
        if (!v->is_boolean()) fail("\"active\" must be true or false");
        o.active_ = v->get<bool>();
        o.refreshActive();
    }
    if (auto v = w.keys[Position]) o.localPosition_ = readVec3(*v, *this, "position");
    if (auto v = w.keys[Rotation]) o.localRotation_ = readRotation(*v, *this);
    if (auto v = w.keys[Scale]) o.localScale_ = readVec3(*v, *this, "scale");
    if (w.templateRoot) {
        o.localPosition_ = templatePosition_;
        o.localRotation_ = templateRotation_;
    }
    if (const nlohmann::json* comps = w.keys[Components]) {
        if (!comps->is_array()) fail("\"components\" must be an array");
        o.components_.reserve(comps->size());
        for (size_t i = 0; i < comps->size(); ++i)
            readComponent(o, (*comps)[i], w.place, i);
    }
}

void SceneBuilder::readComponent(SceneObject& object, const nlohmann::json& c,
                                 const std::string& objectPlace, size_t index) {
    // The places are composed in buffers kept from one component to the next: a level has
    // hundreds of fields, and a new string for each was a good part of its load.
    place_.assign(objectPlace).append(".components[").append(std::to_string(index)).append("]");
    if (!c.is_object()) fail("a component must be a JSON object with a \"type\"");
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) fail("a component needs a \"type\" text");
    const TypeInfo* info = engine_.registry().find(type->get_ref<const std::string&>());
    if (!info) fail("unknown component type \"" + type->get<std::string>() + "\"");
    componentPlace_.assign(place_).append("(").append(info->name).append(")");
    std::unique_ptr<Component> comp = info->create();
    comp->object_ = &object;  // fields may look at the object while they are read
    comp->type_ = info;
    for (auto& [k, v] : c.items()) {
        place_.assign(componentPlace_).append(".").append(k);
        if (k == "type") continue;
        if (k == "enabled") {
            if (!v.is_boolean()) fail("\"enabled\" must be true or false");
            comp->enabled_ = v.get<bool>();
            continue;
        }
        const FieldInfo* f = info->field(k);
        if (!f) fail("unknown field \"" + k + "\" of " + info->name);
        f->read(*comp, v, *this);
    }
    object.attach(std::move(comp));
}

void SceneBuilder::finish() {
    for (auto& d : deferred_) {
        scope_ = d.scope;
        d.step();
    }
    deferred_.clear();
    scope_ = -1;
}

SceneObject* SceneBuilder::findObject(const std::string& nameOrPath) const {
    // References stay inside the file: a scene's objects, or one template instance's.
    // An object of a template placed in a scene sees only its own instance.
    std::vector<SceneObject*> inScope;
    const std::vector<SceneObject*>* pool = &created_;
    if (scope_ >= 0) {
        for (size_t i = 0; i < work_.size() && i < made_.size(); ++i)
            if (work_[i].scope == scope_ && made_[i]) inScope.push_back(made_[i]);
        pool = &inScope;
    }
    auto slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (SceneObject* o : *pool)
            if (o->name() == nameOrPath) return o;
        // "name[2]": the third object of that name, in scene order (objects that share a
        // name, as the elements of a list of display objects do).
        size_t open = nameOrPath.rfind('[');
        if (open == std::string::npos || nameOrPath.back() != ']' || open + 2 >= nameOrPath.size())
            return nullptr;
        const std::string digits = nameOrPath.substr(open + 1, nameOrPath.size() - open - 2);
        if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        size_t wanted = std::stoul(digits);
        const std::string base = nameOrPath.substr(0, open);
        for (SceneObject* o : *pool)
            if (o->name() == base && wanted-- == 0) return o;
        return nullptr;
    }
    // A path starts at a root of the pool: a scene root, or the instance's own root.
    std::string rootName = nameOrPath.substr(0, slash);
    for (SceneObject* o : *pool) {
        bool isRoot = scope_ >= 0 ? o == made_[static_cast<size_t>(scope_)] : !o->parent();
        if (isRoot && o->name() == rootName)
            if (SceneObject* found = o->findPath(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

const ObjectTemplate& SceneBuilder::findTemplate(const std::string& name) const {
    try {
        return engine_.objectTemplate(name);
    } catch (const LoadError& e) {
        fail(std::string("template \"") + name + "\" cannot be used: " + e.what());
    }
    throw std::logic_error("unreachable");
}

const AudioClip& SceneBuilder::findClip(const std::string& name) const {
    const AudioClip* clip = engine_.audio().clip(name);
    if (!clip) fail("no audio clip \"" + name + "\" in the content's audio catalogue");
    return *clip;
}

}  // namespace eng
