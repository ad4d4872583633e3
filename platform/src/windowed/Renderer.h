#pragma once
// Our own small OpenGL 3.3 core renderer: a sky that darkens to the zenith, the built-in shapes
// and simple models lit per pixel by a sun and a sky/ground ambient, in linear fog, a ground
// texture made at start, soft blob shadows and camera-facing health bars of a fixed size. It needs
// a current GL context when it is made and whenever it draws.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GlFunctions.h"
#include "Mat4.h"
#include "RenderFrame.h"

namespace eng::windowed {

struct RenderStats {
    int meshesDrawn = 0;
    int barsDrawn = 0;
    int skipped = 0;      // draws with an unknown model name or a zero scale
    int culled = 0;       // copies of meshes, shadows and bars left out wholly outside the view
    std::string problem;  // the first reason a draw was skipped, empty when none
};

class Renderer {
public:
    static std::unique_ptr<Renderer> create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the 3D part of the frame, sky included, into a width x height view.
    RenderStats draw(const RenderFrame& frame, int width, int height);

    const GlFunctions& gl() const { return gl_; }

private:
    Renderer() = default;
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        float radius = 0;  // of the sphere round the mesh's origin that holds all its vertices
    };
    // One drawn copy of a mesh: where it goes, how its normals turn, its colour and look. The
    // copies of a frame go to the GPU together and each mesh kind draws its copies at once.
    struct Instance {
        float rows[3][4];     // the placement's first three rows (the fourth is 0 0 0 1)
        float normals[3][3];  // rows of the matrix that turns normals
        float colour[4];
        float unlit;  // 1: glows in its own colour
    };
    // A run of copies of one mesh drawn with one program.
    enum class Look { Lit, Ground, Blob };
    struct Batch {
        const GpuMesh* mesh;
        Look look;
        int first, count;
    };
    bool init(std::string& error);
    // Whether a copy of `mesh` may show in the view of this frame: false only when the sphere
    // round it lies wholly outside one of the view's planes. Counts the copies left out.
    bool inView(const Instance& copy, const GpuMesh& mesh, RenderStats& stats) const;
    bool link(const char* vertex, const char* fragment, GLuint& program, std::string& error);
    GpuMesh upload(const struct MeshData& data);
    const GpuMesh& meshFor(Primitive kind) const;
    // Adds the copies of a draw (one, or a model's parts) to `out`.
    bool addInstances(const MeshDraw& d, std::vector<Instance>& out, RenderStats& stats);
    // Appends `count` copies from `first` as a batch, merged into the last one when it is the
    // same mesh and look right before them.
    void addBatch(std::vector<Batch>& batches, const GpuMesh& mesh, Look look, int first,
                  int count);
    void drawBatches(const std::vector<Batch>& batches);
    void drawSky(const RenderFrame& frame, const Quat& facing, float spreadY);
    // The dark of a death over the whole view and the red of a bite at its edges.
    void drawScreenEffects(const ScreenEffects& effects);

    GlFunctions gl_;
    // The lit shader, plain and with the ground's texture.
    struct LitProgram {
        GLuint id = 0;
        GLint uViewProj = -1, uLightDir = -1, uLightColour = -1, uAmbient = -1, uGroundAmbient = -1,
              uCameraPos = -1, uFogColour = -1, uFogStart = -1, uFogScale = -1;
    };
    std::array<LitProgram, 2> lit_{};
    std::array<GpuMesh, 5> primitives_{};  // indexed by Primitive, Model excluded
    std::array<GpuMesh, 5> medium_{};      // the same with fewer triangles
    std::array<GpuMesh, 5> coarse_{};      // and with fewer still
    GpuMesh quad_, disc_;
    GLuint blobProgram_ = 0;
    GLint uBlobViewProj_ = -1;
    GLuint skyProgram_ = 0, skyVao_ = 0;
    GLint uSkyForward_ = -1, uSkyUp_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkyHorizonY_ = -1;
    GLuint screenProgram_ = 0, screenVao_ = 0, screenVbo_ = 0;
    GLuint groundTexture_ = 0;
    GLuint instanceVbo_ = 0;
    // The view's six planes in the world of this frame (a, b, c, d, with a unit normal facing
    // in): a point is inside when a x + b y + c z + d >= 0 for all of them.
    std::array<std::array<float, 4>, 6> viewPlanes_{};
    size_t instanceCapacity_ = 0;  // copies the buffer holds

    // Kept from frame to frame so that drawing allocates nothing once the frames are alike.
    std::vector<Instance> scratch_, instances_;
    struct Sorted {
        int bucket;
        float distance;
        int first, count;  // in scratch_
    };
    std::vector<Sorted> sorted_;
    std::vector<Batch> opaque_, seeThrough_, shadows_, bars_, frontOpaque_, frontSeeThrough_;
};

}  // namespace eng::windowed
