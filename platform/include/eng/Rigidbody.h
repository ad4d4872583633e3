#pragma once
// Makes the colliders of its object a moving body: dynamic with mass > 0 (gravity,
// contacts and impulses move the object), or kinematic (moved only by code, pushing what
// it meets). Its values are read when the object's colliders make their bodies.
#include "eng/Component.h"
#include "eng/Math.h"

namespace eng {

class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    float mass = 1;
    bool isKinematic = false;
    // Off: gravity does not pull the body.
    bool useGravity = true;

    bool dynamic() const { return !isKinematic && mass > 0; }
    // Of the object's first collider's body; zero without one.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    void applyImpulse(Vec3 impulse);

    void onCreated() override;
    // A dynamic body's velocity, as "velocity".
    void dumpState(nlohmann::json& entry) const override;
};

}  // namespace eng
