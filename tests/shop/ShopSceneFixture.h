#pragma once
// A shop scene of a test's own, "Shop", run by the whole game (every component type, the
// shared statics at their app-start values), on a fixed step of 1/8 s, which sums exactly.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "support/TestContent.h"

class ShopSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerGameStatics();
        eng::statics().resetAll();
    }
    void TearDown() override {
        setup_.reset();
        engine_.reset();
        eng::statics().resetAll();
    }
    // Writes the scene and loads it; `prepare` may seed the store before the first frame.
    void start(const std::string& sceneJson,
               const std::function<void(eng::PreferenceStore&)>& prepare = {}) {
        setup_.reset();
        engine_.reset();
        log_.clear();
        content_.scene("Shop", sceneJson);
        eng::EngineConfig cfg = content_.config();
        if (!storePath_.empty()) cfg.storePath = storePath_;
        engine_ = std::make_unique<eng::Engine>(cfg, device_);
        engine_->log().setEchoToStderr(false);
        engine_->log().setSink([this](const std::string& l) { log_.push_back(l); });
        setup_ = std::make_unique<app::GameSetup>(*engine_);
        if (prepare) prepare(engine_->store());
        keys_.clear();
        // Keys go in after each frame's input starts, as a device's do.
        engine_->setInputFeed([this] {
            for (auto [key, down] : keys_)
                engine_->input().setKey(key, down);
        });
        engine_->loadFirstScene("Shop");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runFrame();
    }
    eng::SceneObject* object(const std::string& name) const {
        return engine_->scene().findAny(name);
    }
    template <class T>
    T* get(const std::string& name) const {
        eng::SceneObject* o = object(name);
        return o ? o->get<T>() : nullptr;
    }
    bool shown(const std::string& name) const { return object(name)->activeSelf(); }
    eng::PreferenceStore& store() { return engine_->store(); }
    bool logged(const std::string& line) const {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }

    testing_support::TestContent content_{{"Shop", "Game menu", "selection", "snow green", "Dry"}};
    eng::HeadlessDevice device_{0.125};
    std::string storePath_;  // empty: a store in memory
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<app::GameSetup> setup_;
    std::vector<std::string> log_;
    std::map<eng::Key, bool> keys_;  // held from the next frame on
};
