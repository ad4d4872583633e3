#pragma once
// A level scene of a test's own, "Level", run by the whole game (every component type, the
// shared statics at their app-start values).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "support/TestContent.h"

class LevelSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerGameStatics();  // registered before any test sets one, so reset knows them
        eng::statics().resetAll();
    }
    void TearDown() override {
        setup_.reset();
        engine_.reset();
    }
    // Writes the scene and loads it; `registerMore` may add or replace component types first.
    void start(const std::string& sceneJson,
               const std::function<void(eng::Registry&)>& registerMore = {}) {
        content_.scene("Level", sceneJson);
        engine_ = std::make_unique<eng::Engine>(content_.config(), device_);
        engine_->log().setEchoToStderr(false);
        setup_ = std::make_unique<app::GameSetup>(*engine_);
        if (registerMore) registerMore(engine_->registry());
        engine_->loadFirstScene("Level");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runFrame();
    }

    testing_support::TestContent content_{{"Level", "Game menu"}};
    eng::HeadlessDevice device_{0.1};
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<app::GameSetup> setup_;
};
