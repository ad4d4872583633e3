/*
 * Gives each test its own engine and ad service, with short helpers to run frames, reach
 * components, read the recorded shows and inject network events. A test first writes its scenes
 * and edits settings, then calls start(), which saves the settings and builds the engine and the
 * ad system on top of it. Edits to the settings map after that wait for the next start(), while
 * set() changes the running service. Log lines gather in log across restarts.
 */
#pragma once
// An engine on the headless device with the ad system and the ads components, running small
// scenes written to a temporary content folder. Build index 0 is "First", 1 "Reward", 2
// "Level". Ad settings are given per test; loads fill at once unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsComponents.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"
#include "eng/HeadlessDevice.h"
#include "eng/Statics.h"
#include "eng/Text.h"
#include "eng/Widgets.h"
#include "tests/support/TestContent.h"

class AdsSceneFixture : public ::testing::Test {
protected:
    // A credential no output may ever contain.
    static constexpr const char* kSecret = "s3cr3t-SIGNATURE-9f2c";

    AdsSceneFixture() {
        // Every value is a string, numbers and flags included, so overrides in tests are written
        // as "0.5" or "true".
        settings = {{"ads.vendor.game_id", "1234567"},
                    {"ads.chartboost.app_id", "cb-app"},
                    {"ads.chartboost.app_signature", kSecret},
                    {"ads.adcolony.app_id", "app-colony"},
                    {"ads.adcolony.interstitial_zone", "zone-inter"},
                    {"ads.adcolony.rewarded_zone", "zone-reward"},
                    {"ads.applovin.sdk_key", kSecret},
                    {"ads.audience.interstitial_id", "fb-inter"},
                    {"ads.audience.banner_id", "fb-banner"},
                    {"links.promo1", "https://example.org/one"},
                    {"links.promo2", "https://example.org/two"}};
        // The keys are built from the network name, so a test can slow down or break a single
        // network by overriding a key such as ads.audience.load_delay before start().
        for (const char* n : {"vendor", "audience", "adcolony", "chartboost", "applovin"}) {
            settings[std::string("ads.") + n + ".fill_rate"] = "1";
            settings[std::string("ads.") + n + ".load_delay"] = "0";
        }
        // Statics live outside the engine, so values left by an earlier test would otherwise carry
        // over. start() does not repeat this, which matters to tests that build the engine twice.
        eng::statics().resetAll();
    }
    ~AdsSceneFixture() override {
        // The ad system is built on the engine and has to go first. Doing both here also keeps log
        // alive while they shut down: it is declared after them, so it would otherwise be
        // destroyed before them while the sink still writes to it.
        ads.reset();
        engine.reset();
    }

    void scene(const std::string& name, const std::string& json) const {
        content_.scene(name, json);
    }

    // Makes the engine and the ad system and loads `first`; the scene has started afterwards.
    void start(const std::string& first = "First") {
        content_.write("settings.json", settings.dump());
        eng::EngineConfig cfg = content_.config();
        cfg.seed = 5;
        engine = std::make_unique<eng::Engine>(cfg, device);
        engine->log().setEchoToStderr(false);
        engine->log().setSink([this](const std::string& l) { log.push_back(l); });
        // Has to come before the scene loads, because scene files name these components by type.
        game::registerAdsComponents(engine->registry());
        ads = std::make_unique<eng::AdsSystem>(*engine);
        engine->loadFirstScene(first);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame();
    }
    // Loads a scene by name and runs its first frame.
    void go(const std::string& name) {
        engine->loadScene(name);
        frames(2);
    }

    eng::ads::AdService& service() { return ads->service(); }
    template <typename T>
    T& on(const std::string& objectName) {
        // A missing object or component throws, since there is no reference to return. The result
        // belongs to the current scene, so look it up again after go().
        eng::SceneObject* o = engine->scene().findAny(objectName);
        EXPECT_NE(o, nullptr) << objectName;
        T* t = o ? o->get<T>() : nullptr;
        if (!t) throw std::runtime_error("no such component on " + objectName);
        return *t;
    }
    std::string label(const std::string& name) { return on<eng::Text>(name).text; }
    // The shows of one network so far, as "placement/kind/outcome".
    std::vector<std::string> shows(const char* network) {
        // One entry reads, for example, "fb-inter/interstitial/finished". The dump is const, so
        // looking up a key never adds it, and the network passed in must be one the service dumps.
        std::vector<std::string> out;
        const nlohmann::json dump = service().dumpJson();
        for (auto& s : dump[network]["shows"])
            out.push_back(s["placement"].get<std::string>() + "/" + s["kind"].get<std::string>() +
                          "/" + s["outcome"].get<std::string>());
        return out;
    }
    size_t showCount() {
        size_t n = 0;
        for (const char* net : {"vendor", "audience", "adcolony", "chartboost", "applovin"})
            n += shows(net).size();
        return n;
    }
    bool logHas(const std::string& text) const {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // An empty answer means the setting was accepted. A failed ASSERT leaves only this helper, so
    // the calling test is marked as failed but carries on; the same holds for inject().
    void set(const std::string& network, const std::string& setting, const std::string& value) {
        ASSERT_EQ(service().applySetting(network, setting, value), "");
    }
    void inject(const std::string& network, const std::string& event,
                const std::vector<std::string>& args = {}) {
        ASSERT_EQ(service().injectEvent(network, event, args), "");
    }

    // The manager object as the scenes carry it.
    static std::string managerObject() {
        // The fields point to settings instead of holding values. For SDK_KEY this is required, as
        // a literal there makes the scene fail to load.
        return R"({"name": "AddCallManager2019", "components": [{"type": "AddCallManager2019",
            "GameID": {"setting": "ads.vendor.game_id"}, "testMode": true,
            "AppID": {"setting": "ads.chartboost.app_id"},
            "AppSignature": {"setting": "ads.chartboost.app_signature"},
            "AppIDAddcolony": {"setting": "ads.adcolony.app_id"},
            "ZoneID1": {"setting": "ads.adcolony.interstitial_zone"},
            "SDK_KEY": {"setting": "ads.applovin.sdk_key"},
            "FBInstersialAddUnitID": {"setting": "ads.audience.interstitial_id"}}]})";
    }

    eng::HeadlessDevice device;
    nlohmann::json settings;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::AdsSystem> ads;
    std::vector<std::string> log;

private:
    testing_support::TestContent content_{{"First", "Reward", "Level"}};
};
