#pragma once
// Builds scene objects from scene and template files, through the registry. Scene loads
// run it in stages spread over frames: parse, then create the objects in batches, then
// resolve references. Every problem becomes one LoadError naming the file and the place.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/Engine.h"

namespace eng {

class SceneBuilder : public FieldContext {
public:
    SceneBuilder(Engine& engine, Scene& target, std::string file);

    // Parses file text into the list of objects to make; throws LoadError. Text that is the
    // same as the file's last parsed text reuses that tree (a restart reads the file again).
    void parseScene(const std::string& text);
    // Takes the object list of an already parsed template.
    void prepareTemplate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation);
    // Creates up to `count` pending objects; true when none are left.
    bool buildSome(size_t count);
    size_t pendingCount() const { return work_.size() - next_; }
    size_t totalCount() const { return work_.size(); }
    // Resolves references; throws LoadError.
    void finish();
    const std::vector<SceneObject*>& created() const { return created_; }

    // FieldContext.
    std::string place() const override { return place_; }
    [[noreturn]] void fail(const std::string& message) const override;
    [[noreturn]] void failAt(const std::string& place, const std::string& message) const override;
    void defer(std::function<void()> step) override {
        deferred_.push_back({scope_, std::move(step)});
    }
    SceneObject* findObject(const std::string& nameOrPath) const override;
    const ObjectTemplate& findTemplate(const std::string& name) const override;
    const AudioClip& findClip(const std::string& name) const override;
    const Settings& settings() const override { return engine_.settings(); }
    const Registry& registry() const override { return engine_.registry(); }
    size_t extendPlace(std::string_view suffix) override {
        const size_t length = place_.size();
        place_.append(suffix);
        return length;
    }
    void cutPlace(size_t length) override { place_.resize(length); }

    // Reads a JSON file's text; throws LoadError naming the file.
    static std::string readFile(const std::string& path);
    // Parses JSON text; throws LoadError with the line and column.
    static nlohmann::json parseJson(const std::string& text, const std::string& file);

    // The keys of an object in a file.
    enum Key {
        Name,
        Tag,
        Layer,
        Active,
        Position,
        Rotation,
        Scale,
        Components,
        Children,
        KeyCount
    };

private:
    using Keys = std::array<const nlohmann::json*, KeyCount>;  // nullptr: not given
    struct Work {
        Keys keys;   // a placed template's: its entry's values over the template's own
        int parent;  // index into work_, -1 for a root
        std::string place;
        bool templateRoot = false;  // placed by the template's pose arguments
        int scope = -1;             // work index of the placed template instance it belongs to
    };
    // A reference resolved later, with the instance scope of the object that made it.
    struct Deferred {
        int scope;
        std::function<void()> step;
    };
    void flatten(const nlohmann::json& object, int parent, const std::string& place, int scope);
    void build(const Work& w, size_t index);
    void readComponent(SceneObject& object, const nlohmann::json& c, const std::string& objectPlace,
                       size_t index);

    Engine& engine_;
    Scene& target_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> root_;  // shared with the parsed-scene cache
    std::vector<Work> work_;
    std::vector<SceneObject*> made_;  // by work index
    size_t next_ = 0;
    std::vector<SceneObject*> created_;
    std::vector<Deferred> deferred_;
    int scope_ = -1;  // scope of the object being built or of the reference being resolved
    std::string place_;
    std::string componentPlace_;  // "objects[3](\"Gun\").components[1](PlayerWeapon)"
    Vec3 templatePosition_;
    Quat templateRotation_;
    bool isTemplate_ = false;
    std::string templateName_;          // the template being instantiated
    std::vector<std::string> placing_;  // templates being expanded, outermost first
};

}  // namespace eng
