#pragma once
// The engine: owns the running scene, time, input, audio, the store, the registry and the
// frame loop. One engine runs at a time; Engine::current() reaches it from code that has no
// component at hand (kit hooks).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "eng/Audio.h"
#include "eng/Device.h"
#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/ObjectTemplate.h"
#include "eng/PreferenceStore.h"
#include "eng/Random.h"
#include "eng/Registry.h"
#include "eng/Routine.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/Time.h"

namespace eng {

// Screen orientation values; 0 is "not known yet".
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

// A facility that takes part in every frame (physics, the ad service).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // After the start steps, before the frame steps.
    virtual void beforeFrameStep(Engine&) {}
    // After the GUI step, before objects are destroyed and scenes change.
    virtual void endOfFrame(Engine&) {}
    // A scene is about to be torn down (its objects still exist).
    virtual void sceneUnloading(Engine&, Scene&) {}
};

// An asynchronous scene load. The work is spread over frames: read, parse, then create the
// objects in batches. progress() runs from 0 to 0.9 and holds at 0.9 while activation is
// held back; once allowed, the new scene replaces the old one at the end of that frame and
// the load is done (progress 1).
class LoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation = true;
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class Engine;
    std::string sceneName_;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    int stage_ = 0;  // 0 read, 1 parse, 2 build, 3 ready
    std::string text_;
    std::shared_ptr<void> pending_;  // the scene being built
};

// A text handed to the system's share sheet.
struct SharedText {
    std::string text, subject, title;
};

struct EngineConfig {
    std::string contentDir;    // empty: the content folder of the build
    std::string storePath;     // empty: a store in memory only
    std::string settingsPath;  // the user's settings file; empty: none
    // The default user file rather than one the player named: when it cannot be read, the
    // log says so and the game goes on with the shipped settings.
    bool settingsOptional = false;
    std::string logPath;  // the log also goes to this file, from the first line; empty: none
    uint64_t seed = 1;
    bool useEnvironment = true;  // settings from TARNVALE_* variables
};

class Engine {
public:
    Engine(EngineConfig config, Device& device);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    // Facilities.
    Registry& registry() { return registry_; }
    PreferenceStore& store() { return *store_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    Random& random() { return random_; }
    Settings& settings() { return settings_; }
    Log& log() { return log_; }
    void logLine(const std::string& line) { log_.line(line); }
    Device& device() { return device_; }
    const std::string& contentDir() const { return contentDir_; }
    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);

    // The build list: each scene's build index is its position.
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& sceneName) const;  // -1 if not in the list

    // The running scene. Before the first load it is an empty scene "" with index -1.
    Scene& scene() { return *scene_; }
    const std::string& sceneName() const { return scene_->name(); }
    int sceneIndex() const { return scene_->buildIndex(); }
    // Scenes activated so far; a restart of the same scene counts too.
    uint64_t sceneLoadCount() const { return sceneLoads_; }

    // Loads at once: the new scene replaces the old one at the end of this frame. An
    // unknown name or index logs one line and loads nothing (returns false).
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Starts an asynchronous load; nullptr (and one log line) for an unknown target.
    std::shared_ptr<LoadOperation> loadSceneAsync(const std::string& name);
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
    // Loads the first scene before the first frame; throws LoadError when it cannot.
    void loadFirstScene(const std::string& nameOrIndex);

    // Objects.
    SceneObject* find(const std::string& name) const { return scene_->find(name); }
    SceneObject* findWithTag(const std::string& tag) const { return scene_->findWithTag(tag); }
    SceneObject* instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation);
    // Loads (and checks) a template from the content's templates folder; throws LoadError.
    const ObjectTemplate& objectTemplate(const std::string& name);
    // Destroys at the end of the frame, or after a delay in game time. Twice is harmless.
    void destroy(SceneObject* object, double delay = 0);

    // Web addresses: only http and https go to the system's opener; anything else is
    // refused with a log line. Returns whether it was handed on.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // The system's share sheet: `text` to share, `subject` for mail and the like, `title` over
    // the sheet's choice of apps.
    void share(const std::string& text, const std::string& subject, const std::string& title);
    const std::vector<SharedText>& sharedTexts() const { return shared_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    ScreenOrientation orientation() const { return orientation_; }
    void setOrientation(ScreenOrientation o);
    float screenWidth() const { return screenW_; }
    float screenHeight() const { return screenH_; }
    void setScreenSize(float w, float h);

    // Runs one frame: input, time, start steps, systems, frame steps, routines and
    // scheduled calls, late frame steps, GUI steps, end of frame. False once the run is over.
    bool runFrame();
    // Acts as the player each frame at the point where the window's clicks arrive: after the
    // device fed its keys and time moved on, before the start steps. A scenario or the bot
    // sets keys and presses buttons here, so "pressed this frame" and one-frame waits behave
    // as they do for a player. What the feed throws leaves runFrame() at that point.
    void setInputFeed(std::function<void()> feed) { inputFeed_ = std::move(feed); }
    // Writes unsaved store changes (the engine also does this on scene changes, at quit
    // and a few seconds after a change).
    void flushStore();

    // Called by the frame loop and by components; not for game code.
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(Component& owner);
    void schedule(Component& owner, const std::string& handler, double delay, double interval);
    void scheduleCoalesced(Component& owner, const std::string& handler, double delay);
    // Scheduled calls still waiting to run (for tests and benches).
    size_t pendingCallCount() const;
    void cancelScheduled(Component& owner, const std::string& handler);
    void componentBecameLive(Component& c);
    void componentStoppedLive(Component& c);
    void componentCreated(Component& c);

private:
    struct RoutineEntry {
        Component* owner;
        Routine routine;
    };
    struct ScheduledCall {
        Component* owner;
        std::string handler;
        double due;
        double interval;  // <= 0: once
        uint64_t seq;
        uint64_t scheduledFrame;
    };
    struct TimedDestroy {
        uint32_t objectId;
        double due;
    };

    void setUp();  // the constructor's work: settings, store, catalogues
    void loadBuildList();
    void loadAudioCatalogue();
    std::shared_ptr<LoadOperation> startAsync(int index);
    void stepAsyncLoads();
    void switchScene(std::unique_ptr<Scene> next);
    void destroyObjectNow(SceneObject& object);
    void teardownScene(Scene& scene);
    // Disables, then destroys, the components of these objects (the objects stay in the scene).
    void retire(const std::vector<SceneObject*>& objects);
    // Reads, parses and builds the scene at this build index at once; throws LoadError.
    std::unique_ptr<Scene> buildScene(int index);
    void activateScene(Scene& scene);
    // The created step of every component, then the enabled step of those that are live.
    void bringToLife(const std::vector<Component*>& comps);
    // The components of one per-frame step, in scene order: those created, not destroyed, of a
    // type that overrides the step. Components made while the list is walked join after the
    // walk (they have not started, so the walk would pass them anyway).
    struct StepList {
        std::vector<Component*> members;
        std::vector<Component*> joining;
        bool walking = false;
        bool holes = false;  // members left as nullptr while walking
    };
    struct ByOrder {
        using is_transparent = void;
        bool operator()(const Component* a, const Component* b) const;
        bool operator()(uint64_t at, const Component* b) const;
        bool operator()(const Component* a, uint64_t at) const;
    };
    void joinSteps(Component& c);
    void leaveSteps(Component& c);
    template <void (Component::*Step)()>
    void runStep(StepList& list);
    void runStarts();
    void runRoutinesAndCalls();
    void endOfFrame();
    void layoutScreenRects();
    void forgetComponent(Component& c);

    EngineConfig config_;
    Device& device_;
    std::string contentDir_;
    Registry registry_;
    std::unique_ptr<PreferenceStore> store_;
    Time time_;
    Input input_;
    std::function<void()> inputFeed_;
    Audio audio_;
    Random random_;
    Settings settings_;
    Log log_;
    std::vector<FrameSystem*> systems_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
    // Each scene file's tree as last parsed, with its text: a load of the same text builds
    // from it (SceneBuilder::parseScene).
    struct ParsedScene {
        std::string text;
        std::shared_ptr<const nlohmann::json> json;
    };
    std::map<std::string, ParsedScene> parsedScenes_;

    std::vector<RoutineEntry> routines_;
    std::vector<ScheduledCall> calls_;  // in the order they were made; done ones have no owner
    std::vector<size_t> dueCalls_;      // reused by every frame
    size_t liveCallsFrom_ = 0;          // those before are all done
    size_t doneCalls_ = 0;              // done ones still in the list
    bool callsInDueOrder_ = true;       // none falls due before one made earlier
    uint64_t callSeq_ = 0;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<uint32_t> destroyQueue_;
    std::optional<int> pendingLoad_;
    std::vector<std::shared_ptr<LoadOperation>> asyncLoads_;
    std::vector<std::string> openedUrls_;
    std::vector<SharedText> shared_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    double lastFlush_ = 0;
    uint32_t nextObjectId_ = 1;
    uint64_t sceneLoads_ = 0;
    StepList frameSteps_, lateSteps_, guiSteps_;
    // Components that became live before their start step, in scene order.
    std::set<Component*, ByOrder> startQueue_;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    float screenW_ = 1280, screenH_ = 720;

    friend class Scene;
    friend class SceneBuilder;
};

}  // namespace eng
