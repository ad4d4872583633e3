/*
 * Runs the game: it loads content, owns the current scene and drives each frame in a fixed order.
 * runFrame takes input, moves the clock, runs starts, frame steps, scheduled calls, routines, late
 * and GUI steps, and then lets endOfFrame destroy objects, change scenes and save the store.
 * Requests made during the steps wait in queues until then, so objects are not freed while the
 * steps walk over them. Flags on each component record which life steps it has had, so that none
 * is given twice by mistake.
 */
#include "eng/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "SceneBuilder.h"
#include "eng/Builtins.h"
#include "eng/ScreenRect.h"

namespace eng {

namespace {
// The running engine, set by the constructor and cleared by the destructor or by a setup that
// failed.
Engine* gCurrent = nullptr;

// Objects created per frame while a scene loads asynchronously.
constexpr size_t kObjectsPerLoadFrame = 24;
// Unsaved store changes are written at most this many seconds after they were made.
constexpr double kStoreFlushInterval = 2.0;
// Times are sums of frame times; this absorbs their rounding when a wait falls due.
constexpr double kTimeEpsilon = 1e-9;

std::string contentPath(const std::string& dir, const std::string& rel) {
    return dir + "/" + rel;
}
}  // namespace

Engine::Engine(EngineConfig config, Device& device)
    : config_(std::move(config)), device_(device), random_(config_.seed) {
    if (gCurrent) throw std::logic_error("only one engine runs at a time");
    // Set ahead of setUp, so current() already works while content is read. A constructor that
    // throws gets no destructor call, which is why the catch below has to clear it.
    gCurrent = this;
    try {
        setUp();
    } catch (...) {
        gCurrent = nullptr;  // a broken content folder must not block the next engine
        throw;
    }
}

// The order counts: the log opens first because later steps write to it, the settings and the
// store follow, and the built-in types are registered before the first scene is made. Failures
// leave the constructor as exceptions, apart from a user settings file marked as optional.
void Engine::setUp() {
    contentDir_ = config_.contentDir.empty() ? std::string(TARN_CONTENT_DIR) : config_.contentDir;
    if (!config_.logPath.empty() && !log_.openFile(config_.logPath))
        throw std::runtime_error(config_.logPath + ": cannot be written");
    settings_.setUseEnvironment(config_.useEnvironment);
    // Test-mode values that ship with the game, then the user's own.
    settings_.loadFile(contentPath(contentDir_, "settings.json"));
    if (!config_.settingsPath.empty()) {
        try {
            settings_.loadFile(config_.settingsPath);
        } catch (const std::runtime_error& e) {
            if (!config_.settingsOptional) throw;
            logLine(std::string("settings: ") + e.what() +
                    "; the game starts with the shipped settings");
        }
    }
    auto logFn = [this](const std::string& l) { log_.line(l); };
    store_ = config_.storePath.empty()
                 ? std::make_unique<PreferenceStore>(PreferenceStore::inMemory(logFn))
                 : std::make_unique<PreferenceStore>(config_.storePath, logFn);
    // Every completed save, the engine's or the game's own, is named, so a crash investigation
    // (and the kill -9 harness) can tell which save a store file should hold.
    store_->setSaveHook([this](uint64_t n) {
        logLine("store: save " + std::to_string(n) + " written at frame " +
                std::to_string(time_.frameCount()));
    });
    registerBuiltins(registry_);
    loadBuildList();
    loadAudioCatalogue();
    // An empty scene with no place in the build list, so that the first switchScene has something
    // to tear down.
    scene_ = std::make_unique<Scene>(*this, "", -1);
}

// The scene goes first, while the routines, the store and the log still exist for its disabled and
// destroyed steps to use. The flush comes after it, so values written in those steps are saved as
// well.
Engine::~Engine() {
    if (scene_) teardownScene(*scene_);
    scene_.reset();
    routines_.clear();
    flushStore();
    store_->setSaveHook({});  // the log goes before the store does
    gCurrent = nullptr;
}

Engine& Engine::current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}
bool Engine::hasCurrent() {
    return gCurrent != nullptr;
}

void Engine::addSystem(FrameSystem* system) {
    systems_.push_back(system);
}
void Engine::removeSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// --- content ---------------------------------------------------------------------------

void Engine::loadBuildList() {
    std::string file = contentPath(contentDir_, "build.json");
    nlohmann::json j = SceneBuilder::parseJson(SceneBuilder::readFile(file), file);
    auto scenes = j.is_object() ? j.find("scenes") : j.end();
    if (!j.is_object() || scenes == j.end() || !scenes->is_array())
        throw LoadError(file + ": expected {\"scenes\": [\"name\", ...]}");
    for (size_t i = 0; i < scenes->size(); ++i) {
        if (!(*scenes)[i].is_string())
            throw LoadError(file + ": scenes[" + std::to_string(i) + "] must be a scene name");
        // The position in this list is the scene's build index, so changing the order in the file
        // renumbers the scenes.
        buildList_.push_back((*scenes)[i].get<std::string>());
    }
}

void Engine::loadAudioCatalogue() {
    std::string file = contentPath(contentDir_, "audio.json");
    nlohmann::json j = SceneBuilder::parseJson(SceneBuilder::readFile(file), file);
    if (!j.is_object())
        throw LoadError(file + ": expected {\"clip name\": {\"duration\": seconds}}");
    for (auto& [name, v] : j.items()) {
        auto d = v.is_object() ? v.find("duration") : v.end();
        if (d == v.end() || !d->is_number() || d->get<float>() < 0)
            throw LoadError(file + ": clip \"" + name + "\" needs a \"duration\" in seconds");
        // The file name is optional: a clip called "jump" without one uses jump.wav.
        auto f = v.find("file");
        if (f != v.end() && !f->is_string())
            throw LoadError(file + ": clip \"" + name + "\": \"file\" must be a file name");
        AudioClip clip{name, d->get<float>(), f != v.end() ? f->get<std::string>() : name + ".wav"};
        audio_.addClip(std::move(clip));
    }
}

int Engine::buildIndexOf(const std::string& sceneName) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == sceneName) return static_cast<int>(i);
    return -1;
}

// Reads and checks a template on first use and then keeps it until the engine goes, so the
// returned reference stays valid. A bad name, file or part throws LoadError.
const ObjectTemplate& Engine::objectTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    std::string file = contentPath(contentDir_, "templates/" + name + ".json");
    // Checked before the file is read, since such a name could lead out of the templates folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw LoadError("\"" + name + "\" is not a template name");
    nlohmann::json j = SceneBuilder::parseJson(SceneBuilder::readFile(file), file);
    if (!j.is_object() || !j.contains("object") || j.size() != 1)
        throw LoadError(file + ": a template file holds {\"object\": {...}}");
    auto tmpl = std::make_unique<ObjectTemplate>(name, file, j["object"]);
    const ObjectTemplate& ref = *tmpl;
    // Insert first, so a template may refer to itself (a creature that drops its own kind).
    templates_[name] = std::move(tmpl);
    try {
        // Build it once aside to check every component, field and reference.
        Scene scratch(*this, "", -1);
        SceneBuilder b(*this, scratch, file);
        b.prepareTemplate(ref, {}, {});
        b.buildSome(b.totalCount());
        b.finish();
    } catch (...) {
        // Without this, the next request would find the entry and hand out a template that failed
        // its check.
        templates_.erase(name);
        throw;
    }
    return ref;
}

// --- scenes ----------------------------------------------------------------------------

bool Engine::loadScene(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        logLine("Scene \"" + name + "\" is not in the build list; nothing is loaded");
        return false;
    }
    // Just noted here; endOfFrame makes the change, so the steps of this frame finish in the old
    // scene. A second request in the same frame replaces the first.
    pendingLoad_ = index;
    return true;
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logLine("Scene index " + std::to_string(buildIndex) +
                " is not in the build list; nothing is loaded");
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        logLine("Scene \"" + name + "\" is not in the build list; nothing is loaded");
        return nullptr;
    }
    return startAsync(index);
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logLine("Scene index " + std::to_string(buildIndex) +
                " is not in the build list; nothing is loaded");
        return nullptr;
    }
    return startAsync(buildIndex);
}

// Queues a load for stepAsyncLoads to carry on. The caller must have checked the index, which goes
// straight into buildList_. The operation is shared with the caller, who can watch its progress
// and hold its activation back.
std::shared_ptr<LoadOperation> Engine::startAsync(int index) {
    auto op = std::make_shared<LoadOperation>();
    op->sceneName_ = buildList_[static_cast<size_t>(index)];
    op->buildIndex_ = index;
    asyncLoads_.push_back(op);
    return op;
}

namespace {
// The scene being built by an asynchronous load.
struct PendingScene {
    // Declared ahead of the builder, which works on this scene: members are destroyed in reverse
    // order, so the scene outlives it.
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuilder> builder;
};

std::string sceneFile(const std::string& contentDir, const std::string& name) {
    return contentDir + "/scenes/" + name + ".json";
}
}  // namespace

// Moves each load on by one stage per call: 0 reads the file, 1 parses it, 2 builds a batch of
// objects and 3 waits for permission to switch. With batches of 24, a scene of 60 objects spends
// three calls in stage 2. A LoadError ends just the load it came from.
void Engine::stepAsyncLoads() {
    for (auto& op : asyncLoads_) {
        if (op->done_) continue;
        try {
            if (op->stage_ == 0) {
                op->text_ = SceneBuilder::readFile(sceneFile(contentDir_, op->sceneName_));
                op->stage_ = 1;
                op->progress_ = 0.1f;
            } else if (op->stage_ == 1) {
                auto p = std::make_shared<PendingScene>();
                p->scene = std::make_unique<Scene>(*this, op->sceneName_, op->buildIndex_);
                p->builder = std::make_unique<SceneBuilder>(*this, *p->scene,
                                                            sceneFile(contentDir_, op->sceneName_));
                p->builder->parseScene(op->text_);
                op->text_.clear();
                op->pending_ = p;
                op->stage_ = 2;
                op->progress_ = 0.2f;
            } else if (op->stage_ == 2) {
                auto* p = static_cast<PendingScene*>(op->pending_.get());
                bool all = p->builder->buildSome(kObjectsPerLoadFrame);
                // At least 1, so an empty scene does not divide by zero. With 48 of 60 objects
                // built, progress is 0.2 + 0.7 * 0.8 = 0.76.
                size_t total = std::max<size_t>(p->builder->totalCount(), 1);
                float built = static_cast<float>(total - p->builder->pendingCount()) /
                              static_cast<float>(total);
                op->progress_ = 0.2f + 0.7f * built;
                if (all) {
                    p->builder->finish();
                    op->stage_ = 3;
                    op->progress_ = 0.9f;  // loaded; waits here while activation is held back
                } else if (op->progress_ >= 0.9f) {
                    // A progress of 0.9 tells the caller that the scene is fully built, so an
                    // unfinished one is held just below it.
                    op->progress_ = 0.89f;
                }
            } else if (op->stage_ == 3 && op->allowActivation) {
                auto* p = static_cast<PendingScene*>(op->pending_.get());
                // The scene is moved out before pending_ is reset, which would destroy it. The
                // load is marked done before the switch, because switchScene drops the loads that
                // are not.
                std::unique_ptr<Scene> next = std::move(p->scene);
                op->pending_.reset();
                op->progress_ = 1.0f;
                op->done_ = true;
                // Created steps of the new scene may start further loads and so grow asyncLoads_,
                // which is another reason to leave the loop right after this.
                switchScene(std::move(next));
                break;  // one scene change per frame
            }
        } catch (const LoadError& e) {
            logLine(std::string("Scene load failed: ") + e.what());
            op->failed_ = true;
            op->done_ = true;
            op->pending_.reset();
        }
    }
    asyncLoads_.erase(
        std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& op) { return op->done_; }),
        asyncLoads_.end());
}

// Names come before numbers: a scene called "3" is found by its name, and only if there is none
// does "3" mean build index 3. Unlike loadScene, this switches at once and throws when nothing
// matches.
void Engine::loadFirstScene(const std::string& nameOrIndex) {
    int index = buildIndexOf(nameOrIndex);
    if (index < 0 && !nameOrIndex.empty() &&
        std::all_of(nameOrIndex.begin(), nameOrIndex.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        index = std::stoi(nameOrIndex);
        if (index >= static_cast<int>(buildList_.size())) index = -1;
    }
    if (index < 0) throw LoadError("no scene \"" + nameOrIndex + "\" in the build list");
    switchScene(buildScene(index));
}

// Builds a whole scene in one go but does not bring it to life; switchScene does that. Since a
// LoadError comes out before the current scene is touched, a broken file leaves the game where it
// was.
std::unique_ptr<Scene> Engine::buildScene(int index) {
    auto next = std::make_unique<Scene>(*this, buildList_[static_cast<size_t>(index)], index);
    std::string file = sceneFile(contentDir_, next->name());
    SceneBuilder b(*this, *next, file);
    b.parseScene(SceneBuilder::readFile(file));
    b.buildSome(b.totalCount());
    b.finish();
    return next;
}

// Systems hear of the change while the old objects still exist, and the old components get their
// last steps before scene_ is replaced. The new ones come to life only once scene_ holds them,
// because their steps may search it or instantiate into it.
void Engine::switchScene(std::unique_ptr<Scene> next) {
    // Values written without a save are kept across every scene change.
    flushStore();
    for (FrameSystem* s : systems_)
        s->sceneUnloading(*this, *scene_);
    teardownScene(*scene_);
    // Every load replaces the scene: loads the old scene still had in flight end here, so a
    // second tap on a loader button cannot switch again a frame later.
    for (auto& op : asyncLoads_)
        if (!op->done_) {
            logLine("Scene load of \"" + op->sceneName_ + "\" dropped: \"" + next->name() +
                    "\" took its place");
            op->failed_ = true;
            op->done_ = true;
            op->pending_.reset();
        }
    scene_ = std::move(next);
    ++sceneLoads_;
    // Both lists hold ids of objects from the old scene, including those its last steps have just
    // asked to destroy.
    timedDestroys_.clear();
    destroyQueue_.clear();
    activateScene(*scene_);
}

void Engine::teardownScene(Scene& scene) {
    std::vector<SceneObject*> all;
    for (auto& o : scene.objects_)
        all.push_back(o.get());
    retire(all);
    // Objects are freed only after all of them have had their last steps, so a step can still
    // reach the other objects of its scene.
    scene.objects_.clear();
}

// Ends the life of components but leaves freeing them to the caller. Only those told that they
// were live get onDisabled, and only those that were created get onDestroyed. Afterwards the step
// lists, the start queue, the routines and the scheduled calls no longer refer to them.
void Engine::retire(const std::vector<SceneObject*>& objects) {
    // Every disabled step first, then every destroyed step, in the order given.
    for (SceneObject* o : objects)
        for (auto& c : o->components_)
            if (c->liveNotified_) {
                c->liveNotified_ = false;
                c->onDisabled();
            }
    for (SceneObject* o : objects)
        for (auto& c : o->components_) {
            if (c->created_ && !c->destroyed_) c->onDestroyed();
            c->destroyed_ = true;
            c->refreshLive();
            if (c->created_) leaveSteps(*c);
            startQueue_.erase(c.get());
            // Comes last, to sweep up routines and calls that the component started in its own
            // disabled or destroyed step.
            forgetComponent(*c);
        }
}

void Engine::activateScene(Scene& scene) {
    // Every created step, then every enabled step, in scene order.
    size_t n = scene.objects_.size();
    // Gathered beforehand, because a created step may add objects or components and so move the
    // lists being walked.
    std::vector<Component*> comps;
    for (size_t i = 0; i < n; ++i)
        for (auto& c : scene.objects_[i]->components_)
            comps.push_back(c.get());
    bringToLife(comps);
    layoutScreenRects();
}

// Two passes, so that every component of the batch has had its created step before the second pass
// enables the first. The second pass checks again, since a created step may have destroyed a
// component or already made it live through setEnabled.
void Engine::bringToLife(const std::vector<Component*>& comps) {
    for (Component* c : comps) {
        c->created_ = true;
        joinSteps(*c);
        c->onCreated();
    }
    for (Component* c : comps)
        if (!c->destroyed_ && !c->liveNotified_ && c->live()) componentBecameLive(*c);
}

// Returns the first object built, with its components already created and enabled; their start
// steps are left to runStarts. If the build fails, the objects made so far are queued for
// destruction and the result is null.
SceneObject* Engine::instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation) {
    SceneBuilder b(*this, *scene_, tmpl.file());
    try {
        b.prepareTemplate(tmpl, position, rotation);
        b.buildSome(b.totalCount());
        b.finish();
    } catch (const LoadError& e) {
        // Checked when the template was loaded, so this means a broken content change.
        logLine(std::string("Cannot instantiate: ") + e.what());
        for (SceneObject* o : b.created())
            destroy(o);
        return nullptr;
    }
    std::vector<Component*> comps;
    for (SceneObject* o : b.created())
        for (auto& c : o->components_)
            comps.push_back(c.get());
    bringToLife(comps);
    return b.created().empty() ? nullptr : b.created().front();
}

// Does for a single component what bringToLife does for a batch: it is enabled right after its own
// created step, with no others to wait for.
void Engine::componentCreated(Component& c) {
    c.created_ = true;
    joinSteps(c);
    c.onCreated();
    if (!c.destroyed_ && !c.liveNotified_ && c.live()) componentBecameLive(c);
}

void Engine::componentBecameLive(Component& c) {
    if (c.liveNotified_) return;
    c.liveNotified_ = true;
    // A component that is disabled and enabled again gets onEnabled each time, but its start step
    // only once.
    if (!c.started_) startQueue_.insert(&c);
    c.onEnabled();
}

// A component still waiting for its start is left in startQueue_; runStarts takes it out if it is
// not live by then.
void Engine::componentStoppedLive(Component& c) {
    if (!c.liveNotified_) return;
    c.liveNotified_ = false;
    c.onDisabled();
}

// Queues the object and leaves the work to endOfFrame, so pointers to it hold for the rest of the
// frame. A delay is counted in game time. Ids are kept instead of pointers, because the object may
// be gone before its turn comes.
void Engine::destroy(SceneObject* object, double delay) {
    if (!object) return;
    if (delay > 0) {
        timedDestroys_.push_back({object->id(), time_.gameTime() + delay});
        return;
    }
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object->id());
}

void Engine::destroyObjectNow(SceneObject& object) {
    // Children go with their parent.
    std::vector<SceneObject*> doomed;
    // A parent comes before its children, and the last child is popped first: an object with
    // children A and B gives the order object, B, A. retire runs the steps in that order.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        doomed.push_back(o);
        for (SceneObject* ch : o->children_)
            stack.push_back(ch);
    }
    retire(doomed);
    if (object.parent_) {
        // The parent lives on and must not keep a pointer to an object about to be freed.
        auto& sib = object.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
    }
    auto& objs = scene_->objects_;
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [&](auto& o) {
                                  return std::find(doomed.begin(), doomed.end(), o.get()) !=
                                         doomed.end();
                              }),
               objs.end());
}

// --- routines and scheduled calls --------------------------------------------------------

void Engine::startRoutine(Component& owner, Routine routine) {
    if (routine.done() || owner.destroyed_) return;
    routine.handle().promise().engine = this;
    // Taken now, because the next line moves the routine away, and a reference into routines_
    // would not outlast routines started by the first segment.
    Routine::Handle h = routine.handle();
    routines_.push_back({&owner, std::move(routine)});
    // Its first segment runs at once, up to its first wait.
    h.resume();
}

void Engine::stopRoutines(Component& owner) {
    // Entries are emptied but not erased, since runRoutinesAndCalls may be walking the list by
    // index; it removes them when it is done.
    for (auto& r : routines_)
        if (r.owner == &owner) {
            r.owner = nullptr;
            r.routine.reset();
        }
}

// Finds the handler now, so a wrong name is logged where it was used. A negative delay counts as
// 0, and an interval of 0 makes a single call.
void Engine::schedule(Component& owner, const std::string& handler, double delay, double interval) {
    const HandlerInfo* h = owner.type().handler(handler);
    if (!h || h->arg != ArgKind::None) {
        logLine("No handler \"" + handler + "\" without arguments on " + owner.typeName() +
                "; nothing is scheduled");
        return;
    }
    const double due = time_.gameTime() + std::max(0.0, delay);
    // The flag lets the search for due calls stop early. A call due at 3.0 added after one due at
    // 5.0 clears it, and so does a repeating call, whose due time moves on while its place in the
    // list stays.
    if (interval > 0 || (!calls_.empty() && due < calls_.back().due)) callsInDueOrder_ = false;
    // The frame number is kept so that a call runs in a later frame at the earliest, even with a
    // delay of 0.
    calls_.push_back({&owner, handler, due, interval, callSeq_++, time_.frameCount()});
}

// Several requests for one handler in the same frame with the same delay lead to one call. Calls
// already done have lost their owner, so they do not stand in the way of a new one.
void Engine::scheduleCoalesced(Component& owner, const std::string& handler, double delay) {
    const double due = time_.gameTime() + std::max(0.0, delay);
    // Game time never goes back, so the owner's latest call of this handler is the only one
    // that can fall due at this moment.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->owner != &owner || it->handler != handler) continue;
        if (it->interval <= 0 && std::fabs(it->due - due) <= kTimeEpsilon) return;
        break;
    }
    schedule(owner, handler, delay, 0);
}

// Done and cancelled calls stay in the list without an owner until they are swept out, so the
// length of the list is not the answer.
size_t Engine::pendingCallCount() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const auto& c) { return c.owner; }));
}

void Engine::cancelScheduled(Component& owner, const std::string& handler) {
    // An empty handler name matches all calls of the owner. Entries lose their owner and are
    // counted for the later sweep; erasing them here would shift the indices that a running pass
    // has collected.
    for (auto& c : calls_)
        if (c.owner == &owner && (handler.empty() || c.handler == handler)) {
            c.owner = nullptr;
            ++doneCalls_;
        }
}

void Engine::forgetComponent(Component& c) {
    stopRoutines(c);
    cancelScheduled(c, "");
}

void Engine::runRoutinesAndCalls() {
    const double now = time_.gameTime() + kTimeEpsilon;
    const uint64_t frame = time_.frameCount();
    // Scheduled calls first, in the order they fall due (then the order they were made).
    // While they were made in due order, the search ends at the first one not yet due.
    std::vector<size_t>& due = dueCalls_;
    // Holds indices, because calls_ may move in memory while handlers run. The vector is a member
    // so that its memory is reused from frame to frame.
    due.clear();
    for (size_t i = liveCallsFrom_; i < calls_.size(); ++i) {
        const ScheduledCall& c = calls_[i];
        if (callsInDueOrder_ && c.due > now) break;
        if (c.owner && c.due <= now && c.scheduledFrame < frame) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : due) {
        ScheduledCall call = calls_[i];  // the handler may schedule more (and grow the list)
        // A handler that ran earlier in this pass may have cancelled this call or destroyed its
        // owner's claim to it.
        if (!call.owner) continue;
        if (call.interval > 0) {
            // Counted from the old due time, not from now, so the rhythm does not drift: a call
            // due at 1.0 with an interval of 0.5 that runs at 1.2 is next due at 1.5. It runs at
            // most once a frame, so after a long frame it catches up over the following ones.
            calls_[i].due += call.interval;
        } else {
            calls_[i].owner = nullptr;
            ++doneCalls_;
        }
        if (const HandlerInfo* h = call.owner->type().handler(call.handler))
            h->call(*call.owner, {});
    }
    // A call made every frame for some seconds ahead keeps hundreds waiting, one falling due
    // in each frame: the done ones are swept out once they are half the list, not each frame.
    while (liveCallsFrom_ < calls_.size() && !calls_[liveCallsFrom_].owner)
        ++liveCallsFrom_;
    // With 33 done calls, a list of 60 is swept, as 66 is more than 60, while a list of 70 waits.
    if (doneCalls_ > 32 && 2 * doneCalls_ > calls_.size()) {
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.owner; }),
                     calls_.end());
        liveCallsFrom_ = 0;
        doneCalls_ = 0;
        // Once the repeating or out-of-order calls have been removed, the early end of the search
        // can be used again.
        callsInDueOrder_ =
            std::is_sorted(calls_.begin(), calls_.end(),
                           [](const auto& a, const auto& b) { return a.due < b.due; }) &&
            std::none_of(calls_.begin(), calls_.end(),
                         [](const auto& c) { return c.interval > 0; });
    }

    // Then routines, in the order they were started; those started now wait for next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.owner || r.routine.done()) continue;
        auto& p = r.routine.handle().promise();
        // Both kinds of wait need a frame later than waitFrame, so a wait of zero seconds still
        // lasts until another frame.
        bool ready = false;
        if (p.wait == Routine::promise_type::Wait::Frame)
            ready = frame > p.waitFrame;
        else if (p.wait == Routine::promise_type::Wait::Seconds)
            ready = frame > p.waitFrame && p.dueGameTime <= now;
        if (!ready) continue;
        // Cleared before the resume, so that a wait the routine reaches during it is not wiped
        // out.
        p.wait = Routine::promise_type::Wait::None;
        Routine::Handle h = r.routine.handle();
        h.resume();  // may start routines (push_back): do not hold `r` across this
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& r) { return !r.owner || r.routine.done(); }),
                    routines_.end());
}

// --- the frame -------------------------------------------------------------------------

void Engine::runStarts() {
    // Components made live by a start step (a director enabling a level) start this frame too:
    // those after it in scene order in the same pass, those before it in the next, as a walk
    // over the whole scene would meet them. Nothing to do in most frames.
    for (int pass = 0; pass < 16 && !startQueue_.empty(); ++pass) {
        // What is left after 16 passes stays queued for the next frame, so components that keep
        // enabling earlier ones cannot hold up a frame without end.
        for (auto it = startQueue_.begin(); it != startQueue_.end();) {
            Component* c = *it;
            // Read before the start step, which may change the queue. The walk goes on from the
            // first entry with a higher order, not from an iterator that may no longer be valid.
            const uint64_t at = c->order_;
            if (c->started_ || c->destroyed_ || !c->liveNotified_) {
                startQueue_.erase(it);
            } else if (c->live_) {
                startQueue_.erase(it);
                c->started_ = true;
                c->onStarted();
            }
            // (Live in name only, under a parent made inactive by a move: it waits.)
            it = startQueue_.upper_bound(at);
        }
    }
}

bool Engine::ByOrder::operator()(const Component* a, const Component* b) const {
    return a->order_ < b->order_;
}
// This overload and the next compare with a bare order number, which lets runStarts call
// upper_bound without needing the component it came from.
bool Engine::ByOrder::operator()(uint64_t at, const Component* b) const {
    return at < b->order_;
}
bool Engine::ByOrder::operator()(const Component* a, uint64_t at) const {
    return a->order_ < at;
}

namespace {
// Finds the first member whose order is not below that of c, which is c itself if it is listed and
// otherwise the place to insert it. The list must be sorted and free of nulls, since the members
// are read.
std::vector<Component*>::iterator placeOf(std::vector<Component*>& list, const Component& c) {
    return std::lower_bound(list.begin(), list.end(), c.order(),
                            [](const Component* m, uint64_t at) { return m->order() < at; });
}

void insertInOrder(std::vector<Component*>& list, Component& c) {
    if (list.empty() || list.back()->order() < c.order())
        list.push_back(&c);  // the usual case: a new object comes last
    else
        list.insert(placeOf(list, c), &c);
}
}  // namespace

// Enters a component in the lists of the steps its type asks for, or in all three if it has no
// type. During a walk it waits in joining, because an insertion would shift or move the members
// being walked.
void Engine::joinSteps(Component& c) {
    const uint8_t steps = c.type_ ? c.type_->steps : uint8_t{kEveryStep};
    for (auto [list, flag] : {std::pair{&frameSteps_, kFrameStep},
                              {&lateSteps_, kLateFrameStep},
                              {&guiSteps_, kGuiStep}}) {
        if (!(steps & flag)) continue;
        if (list->walking)
            list->joining.push_back(&c);
        else
            insertInOrder(list->members, c);
    }
}

// During a walk the entry becomes null, which runStep skips and later removes. The search is then
// linear, as the binary one in placeOf would trip over such holes. Waiting joiners are taken out
// as well, or they would be inserted after their destruction.
void Engine::leaveSteps(Component& c) {
    for (StepList* list : {&frameSteps_, &lateSteps_, &guiSteps_}) {
        auto& j = list->joining;
        j.erase(std::remove(j.begin(), j.end(), &c), j.end());
        if (list->walking) {
            auto it = std::find(list->members.begin(), list->members.end(), &c);
            if (it != list->members.end()) {
                *it = nullptr;
                list->holes = true;
            }
            continue;
        }
        auto it = placeOf(list->members, c);
        if (it != list->members.end() && *it == &c) list->members.erase(it);
    }
}

// Calls one step on the members of a list in scene order. The tidying sits in the destructor of
// Walk, so the list is put right even if a step throws.
template <void (Component::*Step)()>
void Engine::runStep(StepList& list) {
    struct Walk {
        StepList& l;
        explicit Walk(StepList& list) : l(list) { l.walking = true; }
        ~Walk() {
            l.walking = false;
            // Holes go before joiners come in, because insertInOrder reads the order of the
            // members.
            if (l.holes) {
                l.members.erase(std::remove(l.members.begin(), l.members.end(), nullptr),
                                l.members.end());
                l.holes = false;
            }
            for (Component* c : l.joining)
                insertInOrder(l.members, *c);
            l.joining.clear();
        }
    } walk(list);
    // Nothing joins the list during the walk, so its size holds.
    const size_t n = list.members.size();
    Component* const* members = list.members.data();
    for (size_t i = 0; i < n; ++i) {
        Component* c = members[i];
        // Components join at creation, but get their steps only once started and while live.
        if (c && c->started_ && c->live_) (c->*Step)();
    }
}

// Runs one frame and returns false when the device wants to end or a quit was requested; the frame
// is still completed in both cases.
bool Engine::runFrame() {
    inFrame_ = true;
    input_.beginFrame();
    bool keepGoing = device_.pollInput(*this);
    time_.advance(device_.nextFrameDelta());
    // Clicks land on this frame's clock: a one-frame wait they start ends in the next frame.
    device_.deliverActions(*this);
    if (inputFeed_) inputFeed_();

    // Starts come before the frame steps, so a component that starts here also gets its first
    // onFrame in this frame.
    runStarts();
    for (FrameSystem* s : systems_)
        s->beforeFrameStep(*this);
    runStep<&Component::onFrame>(frameSteps_);
    runRoutinesAndCalls();
    runStep<&Component::onLateFrame>(lateSteps_);
    runStep<&Component::onGui>(guiSteps_);
    for (FrameSystem* s : systems_)
        s->endOfFrame(*this);
    endOfFrame();
    device_.present(*this);
    inFrame_ = false;
    // The timed save could still be up to two seconds away, and there may be no further frame to
    // make it.
    if (quitRequested_) flushStore();
    return keepGoing && !quitRequested_;
}

void Engine::endOfFrame() {
    // Timed destroys that fell due join the queue.
    const double now = time_.gameTime() + kTimeEpsilon;
    for (auto& t : timedDestroys_)
        if (t.due <= now) {
            for (auto& o : scene_->objects_)
                if (o->id() == t.objectId) destroy(o.get());
            // Marks the entry for removal below, whether or not its object was still in the scene.
            t.objectId = 0;
        }
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [](auto& t) { return t.objectId == 0; }),
                         timedDestroys_.end());
    std::vector<uint32_t> queue;
    // Swapped out, so that destroys requested by the disabled and destroyed steps go into a fresh
    // queue and wait for the next frame. Each id is looked up again, because an object may already
    // have gone with its parent.
    queue.swap(destroyQueue_);
    for (uint32_t id : queue)
        for (auto& o : scene_->objects_)
            if (o->id() == id) {
                destroyObjectNow(*o);
                break;
            }

    // A direct load takes this frame's turn, so asynchronous loads do not advance; if the switch
    // succeeds, it drops them.
    if (pendingLoad_) {
        int index = *pendingLoad_;
        // Cleared before the switch, so a load requested by a created step of the new scene is
        // kept for the next frame.
        pendingLoad_.reset();
        try {
            switchScene(buildScene(index));
        } catch (const LoadError& e) {
            logLine(std::string("Scene load failed: ") + e.what());
        }
    } else {
        stepAsyncLoads();
    }

    // Unscaled time keeps saves coming while game time stands still. After a flush at 10.0, a
    // change made at 11.5 is saved at about 12.0, and one made at 15.0 at the end of its own
    // frame.
    if (store_->hasUnsavedChanges() && time_.unscaledTime() - lastFlush_ >= kStoreFlushInterval)
        flushStore();
}

void Engine::flushStore() {
    lastFlush_ = time_.unscaledTime();
    if (store_ && store_->hasUnsavedChanges()) store_->save();
}

// Inactive objects are laid out too, so they are already in place when they are switched on.
void Engine::layoutScreenRects() {
    for (auto& o : scene_->objects_)
        for (auto& c : o->components_)
            if (auto* r = dynamic_cast<ScreenRect*>(c.get())) r->layout(screenW_, screenH_);
}

void Engine::setScreenSize(float w, float h) {
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    layoutScreenRects();
}

// Width and height are swapped only on a turn between portrait and landscape: 1080 by 1920 becomes
// 1920 by 1080. Turning one portrait orientation into the other keeps the size.
void Engine::setOrientation(ScreenOrientation o) {
    bool wasPortrait = orientation_ == ScreenOrientation::Portrait ||
                       orientation_ == ScreenOrientation::PortraitUpsideDown;
    orientation_ = o;
    bool portrait = o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    if (portrait != wasPortrait) setScreenSize(screenH_, screenW_);
}

// --- links -----------------------------------------------------------------------------

bool Engine::openUrl(const std::string& url) {
    // Lower-cased for the scheme test alone, so capitals in the scheme are accepted; the device
    // gets the address as it was given.
    std::string lower;
    for (char c : url)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool schemeOk = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    // The longer of the two prefixes has 8 characters, so the length test turns down an address
    // that is nothing but a scheme.
    if (!schemeOk || !clean || url.size() <= 8) {
        // An address with spaces or control characters is not written out, which keeps it from
        // breaking up the log's lines.
        logLine("Refused to open a link that is not an http or https address: " +
                (clean ? url : std::string("(contains spaces or control characters)")));
        return false;
    }
    openedUrls_.push_back(url);
    logLine("Opening link: " + url);
    device_.openUrl(url);
    return true;
}

void Engine::share(const std::string& text, const std::string& subject, const std::string& title) {
    shared_.push_back({text, subject, title});
    logLine("Sharing \"" + subject + "\": " + text);
    device_.share(text, subject, title);
}

}  // namespace eng
