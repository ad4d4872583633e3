/*
 * Gathers the engine's state into one JSON document and writes it as indented text. build fills
 * the fixed parts first and runs the added sections last, so they see a complete document; write
 * calls build and sends the text to stdout or a file. The default nlohmann object sorts its keys,
 * so the order of insertion does not show in the text.
 */
#include "StateDump.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "eng/Engine.h"
#include "eng/JsonFloat.h"
#include "eng/Statics.h"

namespace app {

namespace {
const char* kindName(eng::PrefKind k) {
    switch (k) {
        case eng::PrefKind::Int:
            return "int";
        case eng::PrefKind::Float:
            return "float";
        case eng::PrefKind::String:
            return "string";
    }
    return "?";
}

nlohmann::json objectEntry(const eng::SceneObject& o) {
    nlohmann::json e;
    e["active"] = o.activeSelf();
    e["active_in_scene"] = o.activeInScene();
    eng::Vec3 p = o.position();
    // Three plain numbers in braces become a JSON array.
    e["position"] = {eng::jsonFloat(p.x), eng::jsonFloat(p.y), eng::jsonFloat(p.z)};
    e["yaw"] = eng::jsonFloat(o.rotation().yaw());
    for (auto& c : o.components())
        c->dumpState(e);
    return e;
}
}  // namespace

nlohmann::json StateDump::build(eng::Engine& engine) const {
    nlohmann::json d;
    d["scene"] = engine.sceneName();
    d["scene_index"] = engine.sceneIndex();
    d["frame"] = engine.time().frameCount();
    d["game_time"] = engine.time().gameTime();
    d["time_scale"] = eng::jsonFloat(engine.time().timeScale());
    d["listener_volume"] = eng::jsonFloat(engine.audio().listenerVolume());
    // Starts as an object, so an empty store is written as {} and not null.
    nlohmann::json store = nlohmann::json::object();
    for (const auto& en : engine.store().entries()) {
        nlohmann::json v;
        v["kind"] = kindName(en.kind);
        if (en.kind == eng::PrefKind::Int) v["value"] = en.intValue;
        if (en.kind == eng::PrefKind::Float) v["value"] = eng::jsonFloat(en.floatValue);
        if (en.kind == eng::PrefKind::String) v["value"] = en.stringValue;
        store[en.key] = v;
    }
    d["store"] = store;
    nlohmann::json objects = nlohmann::json::object();
    for (auto& o : engine.scene().objects()) {
        nlohmann::json e = objectEntry(*o);
        if (!objects.contains(o->name())) {
            objects[o->name()] = e;
        } else {
            // The first object of a name is stored bare. With three objects a, b and c of one
            // name, the entry goes from a to [a, b] to [a, b, c]. The explicit array() wraps a
            // copy of the old entry before the assignment replaces it.
            nlohmann::json& slot = objects[o->name()];
            // A second object of the same name turns the entry into a list in scene order.
            if (!slot.is_array()) slot = nlohmann::json::array({slot});
            slot.push_back(e);
        }
    }
    d["objects"] = objects;
    d["statics"] = eng::statics().dump();
    // The cursor as the game set it; the window may free it under a panel, this stays.
    d["cursor"] = {{"lock", eng::cursorLockName(engine.input().cursorLock())},
                   {"visible", engine.input().cursorVisible()}};
    nlohmann::json shared = nlohmann::json::array();
    for (const eng::SharedText& t : engine.sharedTexts())
        shared.push_back({{"text", t.text}, {"subject", t.subject}, {"title", t.title}});
    d["shared"] = shared;
    // Sections run in the order they were added and get the document by reference, so a later one
    // can overwrite what an earlier one or the code above has set.
    for (auto& s : sections_)
        s(engine, d);
    return d;
}

bool StateDump::write(eng::Engine& engine, const std::string& target) const {
    // Built before the file is opened: an exception while building leaves an existing target
    // untouched, since opening truncates it.
    std::string text = build(engine).dump(2) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

}  // namespace app
