#pragma once
// A human enemy's behaviour ("Soldier"), walking on its NavAgent: it patrols its points in
// turn until it sees the player (within `sightRange`, nothing in between), then chases him
// and, within `shootRange`, shoots him every `fireInterval` seconds of game time for
// `damage`, playing its shot sound. It turns to face where it goes or aims. Its health's
// death switches it off.
#include <vector>

#include "eng/AudioSource.h"
#include "eng/Component.h"
#include "eng/Math.h"

namespace eng::kits {

class SoldierAI : public Component {
public:
    static constexpr const char* kTypeName = "SoldierAI";
    enum class State { Patrol, Chase };

    std::vector<Vec3> patrolPoints;  // world positions; none: it stands guard
    float sightRange = 25;
    float shootRange = 18;
    float damage = 4;
    float fireInterval = 1;
    float eyeHeight = 1.6f;
    AudioSource* shotSound = nullptr;  // its object's own when empty

    State state() const { return state_; }
    int shotsFired() const { return shots_; }

    void onStarted() override;
    void onFrame() override;
    void dumpState(nlohmann::json& entry) const override;

private:
    bool seesPlayer(SceneObject*& player) const;
    void face(Vec3 point);
    State state_ = State::Patrol;
    size_t nextPoint_ = 0;
    float cooldown_ = 0;
    int shots_ = 0;
};

}  // namespace eng::kits
