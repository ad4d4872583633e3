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
    std::string problem;  // the first reason a draw was skipped, empty when none
};

class Renderer {
public:
    static std::unique_ptr<Renderer> create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the sky colour and draws the 3D part of the frame into a width x height view.
    RenderStats draw(const RenderFrame& frame, int width, int height);

    const GlFunctions& gl() const { return gl_; }

private:
    Renderer() = default;
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    bool init(std::string& error);
    bool link(const char* vertex, const char* fragment, GLuint& program, std::string& error);
    GpuMesh upload(const struct MeshData& data);
    void drawMesh(const GpuMesh& mesh, const Mat4& model, const Colour& colour);
    const GpuMesh& meshFor(Primitive kind) const;
    void clearToSky(const RenderFrame& frame, const Quat& facing, float spreadY, int width,
                    int height);

    GlFunctions gl_;
    // The lit shader, plain and with the ground's texture.
    struct LitProgram {
        GLuint id = 0;
        GLint uModel = -1, uNormalMatrix = -1, uViewProj = -1, uColour = -1, uLightDir = -1,
              uLightColour = -1, uAmbient = -1, uGroundAmbient = -1, uCameraPos = -1,
              uFogColour = -1, uFogStart = -1, uFogEnd = -1, uFog = -1, uUnlit = -1;
    };
    std::array<LitProgram, 2> lit_{};
    int current_ = 0;                      // the one in use
    std::array<GpuMesh, 5> primitives_{};  // indexed by Primitive, Model excluded
    GpuMesh quad_, disc_;
    GLuint blobProgram_ = 0;
    GLint uBlobModel_ = -1, uBlobViewProj_ = -1, uBlobStrength_ = -1;
    GLuint groundTexture_ = 0;
};

}  // namespace eng::windowed
