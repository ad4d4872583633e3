#pragma once
// An engine on a small content folder of the test's own, with physics and the kits
// registered, a device whose input the test scripts frame by frame, and a log it can read.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/TestContent.h"
#include "eng/Engine.h"
#include "eng/Physics.h"
#include "eng/Statics.h"
#include "eng/kits/KitHooks.h"
#include "eng/kits/Kits.h"
#include "eng/kits/ScorePopup.h"

namespace testing_support {

// Fixed 1/60 s frames; `input` runs after the engine cleared the last frame's input.
class ScriptedDevice : public eng::Device {
public:
    std::function<void(eng::Input&)> input;
    double nextFrameDelta() override { return 1.0 / 60.0; }
    bool pollInput(eng::Engine& engine) override {
        if (input) input(engine.input());
        input = nullptr;
        return true;
    }
    void present(eng::Engine&) override {}
    void openUrl(const std::string&) override {}
    bool headless() const override { return true; }
};

class EngineFixture : public ::testing::Test {
protected:
    // Test-only component types are registered here, before the scene loads.
    virtual void registerTypes(eng::Registry&) {}

    void start(const std::string& sceneJson,
               const std::map<std::string, std::string>& templates = {}) {
        content = std::make_unique<TestContent>(std::vector<std::string>{"arena"});
        content->scene("arena", sceneJson);
        for (auto& [name, json] : templates)
            content->objectTemplate(name, json);
        eng::EngineConfig cfg = content->config();
        engine = std::make_unique<eng::Engine>(cfg, device);
        engine->log().setEchoToStderr(false);
        engine->log().setSink([this](const std::string& l) { log.push_back(l); });
        eng::registerPhysicsComponents(engine->registry());
        eng::kits::registerKits(engine->registry());
        registerTypes(engine->registry());
        physics = std::make_unique<eng::PhysicsSystem>(*engine);
        engine->loadFirstScene("arena");
    }

    void TearDown() override {
        physics.reset();
        engine.reset();
        eng::kits::setKitHooks(nullptr);
        eng::kits::clearScorePopups();
        eng::statics().resetAll();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame();
    }
    // Runs one frame with input set after the engine's start-of-frame clearing.
    void frameWith(std::function<void(eng::Input&)> in) {
        device.input = std::move(in);
        engine->runFrame();
    }
    eng::SceneObject* obj(const std::string& name) const { return engine->scene().findAny(name); }
    template <typename T>
    T* comp(const std::string& name) const {
        eng::SceneObject* o = obj(name);
        return o ? o->get<T>() : nullptr;
    }

    ScriptedDevice device;
    std::unique_ptr<TestContent> content;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PhysicsSystem> physics;
    std::vector<std::string> log;
};

}  // namespace testing_support
