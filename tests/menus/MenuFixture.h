#pragma once
// The game's own menu scenes run by the whole game (every component type, the shared statics
// at their app-start values), on a store in memory that a test may seed first; or a scene of
// the test's own, for content the game does not ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"
#include "support/TestContent.h"

// The headless clock, with keys the test holds down.
class KeyDevice : public eng::HeadlessDevice {
public:
    std::set<eng::Key> held;
    bool pollInput(eng::Engine& engine) override {
        for (eng::Key k : held)
            engine.input().setKey(k, true);
        return true;
    }
};

class MenuFixture : public ::testing::Test {
protected:
    using Seed = std::function<void(eng::PreferenceStore&)>;

    void SetUp() override {
        app::registerGameStatics();
        eng::statics().resetAll();
    }
    void TearDown() override {
        setup_.reset();
        engine_.reset();
        eng::statics().resetAll();
    }

    // Opens one of the game's scenes; `seed` writes the store first.
    void open(const std::string& scene, const Seed& seed = {}) {
        start(eng::EngineConfig{}, scene, seed);
    }
    // Opens a scene of the test's own, "Own", with the game's component types.
    void openOwn(const std::string& json) {
        content_ = std::make_unique<testing_support::TestContent>(std::vector<std::string>{"Own"});
        content_->scene("Own", json);
        start(content_->config(), "Own", {});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runFrame();
    }
    // Runs frames until the scene is `name` (at most `limit`).
    bool reach(const std::string& name, int limit = 300) {
        for (int i = 0; i < limit && engine_->sceneName() != name; ++i)
            engine_->runFrame();
        return engine_->sceneName() == name;
    }
    // Presses the button, or flips the toggle, on the active object of that name.
    void click(const std::string& name) {
        eng::SceneObject* o = engine_->find(name);
        ASSERT_NE(o, nullptr) << "no active " << name;
        if (auto* b = o->get<eng::Button>())
            EXPECT_TRUE(b->click()) << name;
        else if (auto* t = o->get<eng::Toggle>())
            EXPECT_TRUE(t->click()) << name;
        else
            ADD_FAILURE() << name << " is neither a button nor a toggle";
    }

    eng::SceneObject& obj(const std::string& name) {
        eng::SceneObject* o = engine_->scene().findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T& comp(const std::string& name) {
        T* c = obj(name).get<T>();
        if (!c) throw std::runtime_error(name + " lacks the component");
        return *c;
    }
    bool shown(const std::string& name) { return obj(name).activeInScene(); }
    bool in(const std::string& name) { return comp<eng::UiAnimation>(name).isIn(); }
    std::string text(const std::string& name) { return comp<eng::Text>(name).text; }
    bool logged(const std::string& line) const {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }
    eng::PreferenceStore& store() { return engine_->store(); }

    // Holds the key down for `n` frames, then lets it go for one.
    void hold(eng::Key k, int n = 1) {
        device_.held.insert(k);
        frames(n);
        device_.held.erase(k);
        engine_->input().setKey(k, false);
        frames(1);
    }

    KeyDevice device_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<app::GameSetup> setup_;
    std::vector<std::string> log_;

private:
    void start(eng::EngineConfig cfg, const std::string& scene, const Seed& seed) {
        cfg.useEnvironment = false;
        setup_.reset();
        engine_.reset();  // one engine at a time; the statics carry over, as between scenes
        engine_ = std::make_unique<eng::Engine>(cfg, device_);
        engine_->log().setEchoToStderr(false);
        engine_->log().setSink([this](const std::string& l) { log_.push_back(l); });
        setup_ = std::make_unique<app::GameSetup>(*engine_);
        if (seed) seed(engine_->store());
        engine_->loadFirstScene(scene);
    }
    std::unique_ptr<testing_support::TestContent> content_;
};
