/*
 * Holds the settings, random source and ad service of one test, so that chance and time are both
 * under the test's control. makeService writes the settings first and then builds the service on
 * them with a fixed seed. After that run, or a direct update call, moves the service on. Members
 * are destroyed in reverse order, so the service goes before the random source and settings it was
 * built with.
 */
#pragma once
// A service with recorded log lines and AppLovin messages, and a clock to run it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eng/Random.h"
#include "eng/Settings.h"
#include "eng/ads/AdService.h"

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() { settings.setUseEnvironment(false); }

    // Settings given as {"vendor.fill_rate", "1"} become ads.vendor.fill_rate.
    eng::ads::AdService& makeService(
        const std::vector<std::pair<std::string, std::string>>& values = {}, uint64_t seed = 7) {
        for (const auto& [name, value] : values)
            settings.set("ads." + name, value);
        random = std::make_unique<eng::Random>(seed);
        service = std::make_unique<eng::ads::AdService>(settings, *random);
        service->setLogSink([this](const std::string& line) { log.push_back(line); });
        service->setMessageSink([this](const std::string& object, const std::string& text) {
            messages.emplace_back(object, text);
        });
        return *service;
    }

    // Advances the service by `seconds` in frames of `frame` seconds.
    void run(double seconds, double frame = 0.1) {
        // Adding 0.5 rounds to the nearest frame count: 0.6 / 0.1 comes out just under 6 in
        // binary, and a plain cast would run 5 frames.
        int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i)
            service->update(frame);
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const auto& message : messages)
            all.push_back(message.second);
        return all;
    }

    eng::Settings settings;
    std::unique_ptr<eng::Random> random;
    std::unique_ptr<eng::ads::AdService> service;
    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> messages;
};
