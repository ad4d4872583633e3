#pragma once
// The headless device: a fixed clock, nothing drawn, no sound; input comes from whoever
// drives the run (a scenario, a test, the bot). Links are recorded, never opened.
#include "eng/Device.h"

namespace eng {

class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(double frameDelta = 1.0 / 60.0) : delta_(frameDelta) {}
    double nextFrameDelta() override { return delta_; }
    bool pollInput(Engine&) override { return true; }
    void present(Engine&) override {}
    void openUrl(const std::string&) override {}
    bool headless() const override { return true; }

private:
    double delta_;
};

}  // namespace eng
