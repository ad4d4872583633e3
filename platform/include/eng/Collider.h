#pragma once
// Collider components: the shape of a scene object in the physics world. Each live
// collider owns one body of the engine's PhysicsSystem; the body follows the object's pose
// (copied in before every physics step) and leaves the simulation while the collider is
// not live. An object without a Rigidbody gets a static body that code may still move.
// Sizes are taken with the object's scale when the body is made; `center` is not scaled.
#include "eng/Component.h"
#include "eng/Math.h"
#include "eng/PhysicsWorld.h"

namespace eng {

class Rigidbody;

class Collider : public Component {
public:
    Vec3 center;  // shape centre in the object's local frame
    bool isTrigger = false;

    // The body in the world; kNoBody before the collider first became live (or with no
    // PhysicsSystem running).
    BodyId body() const { return body_; }
    // The shape in the object's local frame, scale applied.
    virtual Shape shape() const = 0;

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    friend class PhysicsSystem;
    BodyId body_ = kNoBody;
    // What the physics system last gave the body, so unchanged objects cost a compare.
    bool bodyEnabled_ = false;
    int bodyLayer_ = 0;
    uint64_t bodyPoseStamp_ = 0;
    // The object's Rigidbody, looked up again only when the object gains components.
    const Rigidbody* rigidbody_ = nullptr;
    size_t componentsSeen_ = 0;
};

class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    Vec3 size{1, 1, 1};
    Shape shape() const override;
};

class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    float radius = 0.5f;
    Shape shape() const override;
};

// Upright along the object's y axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape() const override;
};

}  // namespace eng
