#pragma once
// The kits' arena with the game's combat components registered, and the pieces most combat
// tests place: a player far off with its camera rig and effects, and a rocket.
#include "combat/CombatComponents.h"
#include "eng/Navigation.h"
#include "physics/EngineFixture.h"

namespace testing_support {

// The player at z = -50, out of every blast, with the rig and effects a rocket looks for.
inline std::string farPlayer(const std::string& extraComponents = "") {
    return R"({"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0, -50], "components": [
    {"type": "FirstPersonPlayer"}, {"type": "ImpactEffects", "explosionEffect": "Explosion"})" +
           extraComponents + R"(], "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [
      {"type": "PlayerCameraRig", "player": "Player"}]}]})";
}

// A rocket at the position, its fuse long enough never to matter unless given.
inline std::string rocket(const std::string& position = "[0, 1, 0]", const std::string& charge = "",
                          float fuse = 100) {
    return R"({"name": "Rocket", "position": )" + position +
           R"(, "components": [
    {"type": "RocketObject", "fuseTimeAmt": )" +
           std::to_string(fuse) + R"(},
    {"type": "Explosiverocket", "blastMask": [0, 8, 11, 12, 13])" +
           charge + R"(},
    {"type": "AudioSource", "clip": "click", "finishWhenGone": true},
    {"type": "Renderable", "mesh": "capsule"}]})";
}

inline const std::map<std::string, std::string> kCombatTemplates = {
    {"Explosion",
     R"({"object": {"name": "Explosion", "components": [{"type": "Renderable", "mesh": "sphere"}]}})"},
};

class CombatFixture : public EngineFixture {
protected:
    void registerTypes(eng::Registry& r) override {
        eng::registerNavigationComponents(r);
        game::registerCombatComponents(r);
        navigation = std::make_unique<eng::NavigationSystem>(*engine);
    }
    void TearDown() override {
        navigation.reset();
        EngineFixture::TearDown();
    }
    // A fresh engine on another scene, within one test.
    void restart(const std::string& sceneJson,
                 const std::map<std::string, std::string>& templates = kCombatTemplates) {
        navigation.reset();
        physics.reset();
        engine.reset();
        start(sceneJson, templates);
    }
    std::unique_ptr<eng::NavigationSystem> navigation;
};

}  // namespace testing_support
