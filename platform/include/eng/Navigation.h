#pragma once
// The level's navigation mesh and the crowd that moves its agents, as a frame system.
//
// The mesh is built once per scene, in the first frame of a scene that has an agent, from
// every enabled, non-trigger collider on layer 0 whose object is active and has no dynamic
// rigid body (the ground, walls, cover; not props that fly about). Objects made later are not
// in it. A level's mesh is baked when the game is built (tarnvale_navbake): a scene whose
// geometry is exactly what its baked file was made from reads that file instead of building,
// which is what the same geometry would give. Agents walk where an upright capsule of radius 0.4
// and height 1.8 fits, up steps of 0.4 and slopes of 45 degrees.
//
// Each frame, after physics: agents that became live join the crowd (snapped to the mesh),
// the crowd moves by the frame's game time (nothing while paused), and each agent's object
// is put where its agent is.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Math.h"

namespace eng {

class NavAgent;

class NavigationSystem : public FrameSystem {
public:
    static constexpr float kAgentRadius = 0.4f;
    static constexpr float kAgentHeight = 1.8f;
    static constexpr float kAgentClimb = 0.4f;
    static constexpr float kMaxSlope = 45;
    static constexpr int kMaxAgents = 128;

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* find(Engine& engine);

    // Builds the mesh now, if this scene has none yet (the first frame does it otherwise).
    void buildIfNeeded();
    bool hasMesh() const;
    // Where the scene's mesh came from.
    enum class MeshSource {
        None,
        Built,   // from its colliders
        Reused,  // the last mesh, for the same geometry again (a restart)
        Baked,   // read from its baked file
    };
    MeshSource meshSource() const;

    // The folder of baked meshes, "<dir>/<scene name>.navmesh"; empty (the default): none.
    void setBakedMeshDir(std::string dir);
    static std::string bakedMeshFileName(const std::string& sceneName);
    // Writes the scene's mesh with the key of its geometry; false with the reason in `error`.
    bool writeBakedMesh(const std::string& path, std::string& error) const;
    // The nearest point of the mesh within a few metres, if any.
    std::optional<Vec3> nearestPoint(Vec3 p) const;
    // Corners of the path from one point to another over the mesh (both ends included);
    // empty when either is off the mesh.
    std::vector<Vec3> path(Vec3 from, Vec3 to) const;

    void beforeFrameStep(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

    // Called by agents.
    void agentLive(NavAgent& agent);
    void agentGone(NavAgent& agent);
    void sendDestination(NavAgent& agent);
    float remainingDistance(const NavAgent& agent) const;

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

// Registers NavAgent.
void registerNavigationComponents(Registry& registry);

}  // namespace eng
