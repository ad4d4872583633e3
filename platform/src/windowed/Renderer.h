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
    GpuMesh upload(const struct MeshData& data);
    void drawMesh(const GpuMesh& mesh, const Mat4& model, const Colour& colour);
    const GpuMesh& meshFor(Primitive kind) const;

    GlFunctions gl_;
    GLuint program_ = 0;
    std::array<GpuMesh, 5> primitives_{};  // indexed by Primitive, Model excluded
    GpuMesh quad_;
    GLint uModel_ = -1, uViewProj_ = -1, uColour_ = -1, uLightDir_ = -1, uLightColour_ = -1,
          uAmbient_ = -1, uCameraPos_ = -1, uFogColour_ = -1, uFogStart_ = -1, uFogEnd_ = -1,
          uFog_ = -1, uMode_ = -1, uTextured_ = -1, uGroundAmbient_ = -1, uSkyHorizon_ = -1,
          uSkyZenith_ = -1, uViewForward_ = -1, uViewRight_ = -1, uViewUp_ = -1, uViewSpread_ = -1;
    GLuint groundTexture_ = 0;
};

}  // namespace eng::windowed
