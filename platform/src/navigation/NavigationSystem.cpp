/*
 * Builds a walkable mesh from a scene's still colliders and moves the live agents over it with
 * Detour's crowd. When there are agents, beforeFrameStep builds the mesh once per scene load,
 * joins agents to the crowd, sends their destinations, steps the crowd and copies the positions
 * back. build takes the cheapest source that fits a key of the geometry: the data of the last
 * mesh, then the baked file, then a full Recast run. Heights in the mesh carry kFloorBias, which
 * fromMesh takes off. Unloading the scene drops mesh and agents but keeps the cached data.
 */
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "NavMeshFile.h"
#include "eng/Collider.h"
#include "eng/NavAgent.h"
#include "eng/Navigation.h"
#include "eng/Registry.h"
#include "eng/Rigidbody.h"
#include "eng/Scene.h"
#include "eng/SceneObject.h"

namespace eng {

namespace {
// One engine runs at a time, but tests make several in turn: each system knows its engine.
std::vector<NavigationSystem*>& systems() {
    // Plain pointers, not owned: the constructor adds a system and the destructor takes it out, so
    // find does not meet a destroyed one.
    static std::vector<NavigationSystem*> all;
    return all;
}

// The mesh's grid: 0.3 m cells, 0.2 m layers.
constexpr float kCell = 0.3f;
constexpr float kLayer = 0.2f;
// The grid's bottom sits this far above a layer boundary (see build).
constexpr float kFloorBias = kLayer * 0.01f;
// A point of the mesh as a position: the bias taken off and the height rounded to a tenth of
// a millimetre, so a floor at y = 0 gives 0.
Vec3 fromMesh(const float* p) {
    // For example 1.20204 less the bias of 0.002 is 1.20004; times 10000 that is 12000.4, which
    // rounds to 12000 and gives 1.2.
    return {p[0], std::round((p[1] - kFloorBias) * 10000) / 10000 + 0.0f, p[2]};  // no -0
}
// How far from a point the mesh is looked for (half extents).
constexpr float kSearch[3] = {2, 4, 2};

// The triangles given to Recast: verts holds x, y and z per corner, tris three corner indices per
// triangle. Boxes do not share corners.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    // Whatever its shape, a collider goes in as a box turned with its object, so a sphere blocks
    // as a cube and a capsule as a square post.
    void addBox(const Collider& c) {
        const SceneObject& o = c.object();
        const Shape s = c.shape();
        Vec3 h = s.halfExtents;
        if (s.kind == ShapeKind::Sphere) h = {s.radius, s.radius, s.radius};
        if (s.kind == ShapeKind::Capsule) h = {s.radius, s.height / 2, s.radius};
        const Vec3 pos = o.position();
        const Quat rot = o.rotation();
        const Vec3 centre = pos + rot.rotate(c.center);
        const int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the signs: 5 is binary 101, so +x, -y, +z. The face table below
            // relies on this numbering.
            const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            const Vec3 w = pos + rot.rotate(c.center + local);
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        // The six faces by their corners; each triangle is wound to face outward.
        static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            addTri(base, f[0], f[1], f[2], centre);
            addTri(base, f[0], f[2], f[3], centre);
        }
    }

    Vec3 vert(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }

    void addTri(int base, int a, int b, int c, Vec3 centre) {
        a += base, b += base, c += base;
        const Vec3 va = vert(a), vb = vert(b), vc = vert(c);
        const Vec3 n = cross(vb - va, vc - va);
        // Recast judges the slope by the normal, so it has to point outward. In a box of half size
        // 1 the top triangle 2, 3, 7 has the normal (0, -4, 0); its middle lies 1 above the
        // centre, the product is -4, and swapping two corners turns it upward.
        if (dot(n, (va + vb + vc) / 3 - centre) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
};

// The Recast settings of every build (the bounds and grid size come from the geometry).
rcConfig meshConfig() {
    rcConfig cfg{};
    cfg.cs = kCell;
    cfg.ch = kLayer;
    cfg.walkableSlopeAngle = NavigationSystem::kMaxSlope;
    // Height and radius round up and climb rounds down, so the grid's agent is no smaller and
    // steps no higher than the real one. A climb of 0.5, say, would give floor(2.5) = 2 layers, or
    // 0.4 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(NavigationSystem::kAgentHeight / kLayer));
    cfg.walkableClimb = static_cast<int>(std::floor(NavigationSystem::kAgentClimb / kLayer));
    cfg.walkableRadius = static_cast<int>(std::ceil(NavigationSystem::kAgentRadius / kCell));
    cfg.maxEdgeLen = static_cast<int>(12 / kCell);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells of 0.3 by 0.3 m: 64 cells are 5.76 square metres, and regions
    // under 400 cells, 36 square metres, are merged into a neighbour where that is possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = kCell * 6;
    cfg.detailSampleMaxError = kLayer;
    return cfg;
}

// Equal keys mean the same triangles in the same places, built with the same settings into
// the same version of Detour's data: the same mesh.
uint64_t meshKey(const Geometry& g) {
    // The bytes are hashed in order, so the same boxes met in another order give another key. The
    // sequence of Recast calls in makeMeshData is not part of the key: a change there alone leaves
    // older baked files matching.
    uint64_t h = fnv1a(kFnvStart, g.verts.data(), g.verts.size() * sizeof(g.verts[0]));
    h = fnv1a(h, g.tris.data(), g.tris.size() * sizeof(g.tris[0]));
    const rcConfig cfg = meshConfig();  // all its fields are four bytes: no padding
    h = fnv1a(h, &cfg, sizeof cfg);
    const float agent[] = {NavigationSystem::kAgentHeight, NavigationSystem::kAgentRadius,
                           NavigationSystem::kAgentClimb, kFloorBias,
                           static_cast<float>(DT_NAVMESH_VERSION)};
    return fnv1a(h, agent, sizeof agent);
}

// Recast's stages, each freed as soon as the next one exists: the heightfield over the whole
// ground and its compact form, the largest, are never held beyond the stage that needs them.
struct RecastStages {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastStages() {
        freeHeightfield();
        freeCompact();
        freeContours();
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
    void freeHeightfield() {
        rcFreeHeightField(hf);
        hf = nullptr;
    }
    void freeCompact() {
        rcFreeCompactHeightfield(chf);
        chf = nullptr;
    }
    void freeContours() {
        rcFreeContourSet(cset);
        cset = nullptr;
    }
};
}  // namespace

// Owns the Detour objects and lists the live agents. mesh, query and crowd stand or fall together:
// after build either they are all set or none is, so a null crowd means there is no mesh to walk
// on.
struct NavigationSystem::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    uint64_t builtFor = ~uint64_t(0);  // the scene load the mesh belongs to
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    MeshSource source = MeshSource::None;
    std::vector<NavAgent*> agents;  // live ones, in the order they became live
    std::string bakedDir;
    // The data of the last mesh and its key: a level restarted or loaded again has the same
    // colliders, and building its mesh is most of a first load's cost.
    uint64_t cachedKey = 0;
    std::vector<unsigned char> cachedData;

    ~Impl() { release(); }
    void release() {
        // Crowd and query point into the mesh, so they go before it. cachedData stays, for the
        // next load to use.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        source = MeshSource::None;
    }

    // Gives the polygon and the point on it with the bias taken off; callers that hand the point
    // back to Detour add kFloorBias again.
    std::optional<std::pair<dtPolyRef, Vec3>> nearest(Vec3 p) const {
        if (!query) return std::nullopt;
        const float at[3] = {p.x, p.y, p.z};
        float out[3];
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(at, kSearch, &filter, &ref, out)) || !ref)
            return std::nullopt;
        return std::make_pair(ref, fromMesh(out));
    }

    bool build(Scene& scene);
    bool readBaked(const std::string& sceneName, uint64_t key);
    bool makeMesh(const std::vector<unsigned char>& data);
    static bool makeMeshData(const Geometry& g, unsigned char*& navData, int& navDataSize);
    void join(NavAgent& a);
    void send(NavAgent& a);
};

bool NavigationSystem::Impl::build(Scene& scene) {
    release();
    Geometry g;
    for (const auto& o : scene.objects()) {
        // What goes in: layer 0, no dynamic body, and colliders that are live and no triggers. The
        // mesh is not updated if these move later in the same load.
        if (o->layer() != 0) continue;
        const Rigidbody* rb = o->get<Rigidbody>();
        if (rb && rb->dynamic()) continue;
        for (const Collider* c : o->getAll<Collider>())
            if (c->live() && !c->isTrigger) g.addBox(*c);
    }
    if (g.tris.empty()) return false;

    const uint64_t key = meshKey(g);
    // cachedKey starts at 0 with nothing cached, so the key alone does not show that there is
    // data.
    if (key == cachedKey && !cachedData.empty()) {
        if (!makeMesh(cachedData)) return false;
        source = MeshSource::Reused;
        return true;
    }
    if (readBaked(scene.name(), key)) return true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!makeMeshData(g, navData, navDataSize)) return false;
    cachedKey = key;
    cachedData.assign(navData, navData + navDataSize);
    dtFree(navData);
    if (!makeMesh(cachedData)) return false;
    source = MeshSource::Built;
    return true;
}

// The scene's baked mesh when there is one for exactly this geometry; a file that is damaged
// or of other geometry is named in the log and the mesh is built instead.
bool NavigationSystem::Impl::readBaked(const std::string& sceneName, uint64_t key) {
    // Only a plain name makes a file in the folder.
    if (bakedDir.empty() || sceneName.empty() || sceneName[0] == '.' ||
        sceneName.find('/') != std::string::npos)
        return false;
    const std::string path = bakedDir + "/" + bakedMeshFileName(sceneName);
    NavMeshFile::Result r = NavMeshFile::read(path, key);
    if (r.status == NavMeshFile::Status::Missing) return false;
    if (r.status == NavMeshFile::Status::OtherKey) {
        engine.logLine("navigation: the baked mesh " + path +
                       " was made from other geometry than scene \"" + sceneName +
                       "\" has; building its mesh");
        return false;
    }
    if (r.status == NavMeshFile::Status::Read) {
        // The last test is Detour's own. makeMesh works on a copy, so the data can still be moved
        // into the cache afterwards.
        if (makeMesh(r.data)) {
            cachedKey = key;
            cachedData = std::move(r.data);
            source = MeshSource::Baked;
            return true;
        }
        r.why = "path-finding refuses its mesh";
    }
    engine.logLine("navigation: the baked mesh " + path + " is damaged (" + r.why +
                   "); building the mesh of scene \"" + sceneName + "\" instead");
    return false;
}

bool NavigationSystem::Impl::makeMesh(const std::vector<unsigned char>& data) {
    const int size = static_cast<int>(data.size());
    // With DT_TILE_FREE_DATA the mesh frees its tile by dtFree, so it needs a buffer of its own
    // from dtAlloc, not the cached vector. If init fails the mesh has not taken the buffer over,
    // and it is freed here.
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!copy) return false;
    std::memcpy(copy, data.data(), data.size());
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(copy, size, DT_TILE_FREE_DATA))) {
        dtFree(copy);
        release();
        return false;
    }
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    if (!query || !crowd || dtStatusFailed(query->init(mesh, 4096)) ||
        !crowd->init(kMaxAgents, kAgentRadius * 2, mesh)) {
        release();
        return false;
    }
    return true;
}

bool NavigationSystem::Impl::makeMeshData(const Geometry& g, unsigned char*& navData,
                                          int& navDataSize) {
    rcConfig cfg = meshConfig();
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += kAgentHeight;  // room to stand on the highest top
    // Surface heights round up to whole layers from the bottom: a bottom on a layer boundary
    // (just below it) keeps floors at whole multiples of the layer where they are.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / kLayer) * kLayer + kFloorBias;
    // Worked out after both bounds have moved. For a ground box from y = -1 to 0 the bottom
    // becomes -0.998; the top is then 4.99 layers up and rounds to 5, which lies at 0.002, and
    // fromMesh turns that into 0.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastStages st;
    if (!st.hf || !st.chf || !st.cset || !st.pmesh || !st.dmesh) return false;
    std::vector<unsigned char> areas(ntris, 0);
    if (!rcCreateHeightfield(&ctx, *st.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return false;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris,
                              *st.hf, cfg.walkableClimb))
        return false;
    // These change the areas of the heightfield, so they run before the compact form is made from
    // it: low steps become walkable, then ledges and places with too little headroom are taken
    // out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.hf, *st.chf))
        return false;
    st.freeHeightfield();
    // Eroding by the radius first keeps an agent's centre that far from walls and edges. The
    // monotone partition needs no distance field, so none is built.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.chf) ||
        !rcBuildRegionsMonotone(&ctx, *st.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *st.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *st.cset) ||
        !rcBuildPolyMesh(&ctx, *st.cset, cfg.maxVertsPerPoly, *st.pmesh))
        return false;
    // The compact form has to live a little longer, as the detail mesh takes its heights from it.
    st.freeContours();
    if (!rcBuildPolyMeshDetail(&ctx, *st.pmesh, *st.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *st.dmesh))
        return false;
    st.freeCompact();
    rcPolyMesh& pmesh = *st.pmesh;
    const rcPolyMeshDetail& dmesh = *st.dmesh;
    if (pmesh.npolys <= 0) return false;
    // The default dtQueryFilter passes polygons that have some flag set, so one left at 0 would
    // not be found or crossed.
    for (int i = 0; i < pmesh.npolys; ++i)
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    p.walkableHeight = kAgentHeight;
    p.walkableRadius = kAgentRadius;
    p.walkableClimb = kAgentClimb;
    rcVcopy(p.bmin, pmesh.bmin);
    rcVcopy(p.bmax, pmesh.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    return dtCreateNavMeshData(&p, &navData, &navDataSize);
}

// Puts an agent into the crowd at the mesh point nearest to its object and moves the object there.
// Calling it again for an agent already in does nothing, which lets beforeFrameStep call it each
// frame.
void NavigationSystem::Impl::join(NavAgent& a) {
    if (!crowd || a.crowdIndex_ >= 0) return;
    auto at = nearest(a.object().position());
    if (!at) return;  // off the mesh: tried again next frame
    // The crowd takes a copy, so a later change of speed or radius counts when the agent next
    // joins. For a radius of 0.5 the two ranges come to 6 and 15 m.
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.separationWeight = 2;
    const float pos[3] = {at->second.x, at->second.y + kFloorBias, at->second.z};
    const int idx = crowd->addAgent(pos, &p);
    if (idx < 0) return;
    a.crowdIndex_ = idx;
    a.object().setPosition(at->second);
    // A new place in the crowd knows no target, even if this destination was sent before.
    a.destinationSent_ = false;
    send(a);
}

// Leaves destinationSent_ false when the target is too far from the mesh or the crowd refuses it,
// so beforeFrameStep tries again on the next frame.
void NavigationSystem::Impl::send(NavAgent& a) {
    if (!crowd || a.crowdIndex_ < 0 || !a.destination_ || a.destinationSent_) return;
    auto to = nearest(*a.destination_);
    if (!to) return;
    const float target[3] = {to->second.x, to->second.y + kFloorBias, to->second.z};
    if (crowd->requestMoveTarget(a.crowdIndex_, to->first, target)) a.destinationSent_ = true;
}

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine), impl_(new Impl(engine)) {
    systems().push_back(this);
    engine_.addSystem(this);
}

NavigationSystem::~NavigationSystem() {
    engine_.removeSystem(this);
    // Agents may outlive the system: with no index, and find returning null, their later calls
    // have no crowd to touch.
    for (NavAgent* a : impl_->agents)
        a->crowdIndex_ = -1;
    auto& all = systems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

NavigationSystem* NavigationSystem::find(Engine& engine) {
    for (NavigationSystem* s : systems())
        if (&s->engine_ == &engine) return s;
    return nullptr;
}

bool NavigationSystem::hasMesh() const {
    return impl_->mesh != nullptr;
}

NavigationSystem::MeshSource NavigationSystem::meshSource() const {
    return impl_->source;
}

void NavigationSystem::setBakedMeshDir(std::string dir) {
    impl_->bakedDir = std::move(dir);
}

std::string NavigationSystem::bakedMeshFileName(const std::string& sceneName) {
    return sceneName + ".navmesh";
}

bool NavigationSystem::writeBakedMesh(const std::string& path, std::string& error) const {
    if (!impl_->mesh) {
        error = "scene \"" + engine_.sceneName() + "\" has no navigation mesh";
        return false;
    }
    // The cache holds the very data of the present mesh, whether built, baked or reused, so key
    // and data belong together.
    return NavMeshFile::write(path, impl_->cachedKey, impl_->cachedData, error);
}

void NavigationSystem::buildIfNeeded() {
    const uint64_t load = engine_.sceneLoadCount();
    if (impl_->builtFor == load) return;
    // Set before the build, so a scene that gives no mesh is tried once per load and not each
    // frame.
    impl_->builtFor = load;
    for (NavAgent* a : impl_->agents)
        a->crowdIndex_ = -1;
    if (!impl_->build(engine_.scene()))
        engine_.logLine("navigation: scene \"" + engine_.sceneName() +
                        "\" gives no walkable mesh; its agents stand still");
}

std::optional<Vec3> NavigationSystem::nearestPoint(Vec3 p) const {
    auto n = impl_->nearest(p);
    if (!n) return std::nullopt;
    return n->second;
}

std::vector<Vec3> NavigationSystem::path(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out;
    auto a = impl_->nearest(from), b = impl_->nearest(to);
    if (!a || !b) return out;
    constexpr int kMax = 256;
    dtPolyRef polys[kMax];
    int n = 0;
    const float s[3] = {a->second.x, a->second.y + kFloorBias, a->second.z};
    const float e[3] = {b->second.x, b->second.y + kFloorBias, b->second.z};
    // Detour also reports success for a partial path when the goal cannot be reached, so the last
    // corner may lie short of `to`. An empty result means that an end is off the mesh or the
    // search failed.
    if (dtStatusFailed(
            impl_->query->findPath(a->first, b->first, s, e, &impl_->filter, polys, &n, kMax)) ||
        n == 0)
        return out;
    float corners[kMax * 3];
    int count = 0;
    impl_->query->findStraightPath(s, e, polys, n, corners, nullptr, nullptr, &count, kMax);
    for (int i = 0; i < count; ++i)
        out.push_back(fromMesh(corners + i * 3));
    return out;
}

void NavigationSystem::agentLive(NavAgent& a) {
    auto& v = impl_->agents;
    if (std::find(v.begin(), v.end(), &a) == v.end()) v.push_back(&a);
    // Until the mesh of this load is built there is nothing to join; beforeFrameStep does it then.
    if (impl_->builtFor == engine_.sceneLoadCount()) impl_->join(a);
}

// May come twice for one agent, on disabling and again on destruction: the second call finds no
// entry and an index of -1.
void NavigationSystem::agentGone(NavAgent& a) {
    auto& v = impl_->agents;
    v.erase(std::remove(v.begin(), v.end(), &a), v.end());
    if (impl_->crowd && a.crowdIndex_ >= 0) impl_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

void NavigationSystem::sendDestination(NavAgent& a) {
    impl_->send(a);
}

float NavigationSystem::remainingDistance(const NavAgent& a) const {
    // 0 also stands for no crowd, no place in it or no destination, so it does not prove arrival.
    // Otherwise the distance is the straight line, not the way along the path; both points carry
    // the bias, so it cancels out.
    if (!impl_->crowd || a.crowdIndex_ < 0 || !a.destination_) return 0;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
    const Vec3 p{ag->npos[0], ag->npos[1], ag->npos[2]};
    const Vec3 t{ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]};
    return distance(p, t);
}

void NavigationSystem::beforeFrameStep(Engine& engine) {
    if (impl_->agents.empty()) return;
    buildIfNeeded();
    if (!impl_->crowd) return;
    for (NavAgent* a : impl_->agents) {
        // An object moved by code while its agent was away joins where it now is.
        impl_->join(*a);
        impl_->send(*a);
    }
    const float dt = engine.time().frameTime();
    if (dt <= 0) return;
    impl_->crowd->update(dt, nullptr);
    for (NavAgent* a : impl_->agents) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = impl_->crowd->getAgent(a->crowdIndex_);
        // The crowd decides the position: if code moves the object of an agent that has joined,
        // that move is overwritten here.
        a->object().setPosition(fromMesh(ag->npos));
    }
}

void NavigationSystem::sceneUnloading(Engine&, Scene&) {
    // The crowd is freed whole, so no agent has to be removed from it singly. A later agentGone
    // for one of these finds nothing to undo.
    for (NavAgent* a : impl_->agents)
        a->crowdIndex_ = -1;
    impl_->agents.clear();
    impl_->release();
    impl_->builtFor = ~uint64_t(0);
}

void registerNavigationComponents(Registry& r) {
    r.add<NavAgent>(NavAgent::kTypeName)
        .field("speed", &NavAgent::speed)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("acceleration", &NavAgent::acceleration);
}

}  // namespace eng
