#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include "MeshData.h"
#include "SimpleModels.h"

namespace eng::windowed {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uFog;
uniform int uUnlit;
out vec4 fragColour;
void main() {
    vec3 base = clamp(uColour.rgb, 0.0, 1.0);
    vec3 colour = base;
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
        colour = base * (uAmbient + uLightColour * diffuse);
    }
    if (uFog == 1) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        colour = mix(colour, uFogColour, f);
    }
    fragColour = vec4(clamp(colour, 0.0, 1.0), uColour.a);
}
)";

Colour shaded(const Colour& c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

bool zeroScale(const Vec3& s) {
    return s.x == 0 || s.y == 0 || s.z == 0;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->init(error)) return nullptr;
    return r;
}

Renderer::~Renderer() {
    if (!gl_.DeleteProgram) return;
    auto release = [&](GpuMesh& m) {
        gl_.DeleteBuffers(1, &m.vbo);
        gl_.DeleteBuffers(1, &m.ebo);
        gl_.DeleteVertexArrays(1, &m.vao);
    };
    for (GpuMesh& m : primitives_)
        release(m);
    release(quad_);
    gl_.DeleteProgram(program_);
}

bool Renderer::init(std::string& error) {
    if (!gl_.load(error)) return false;

    auto compile = [&](GLenum type, const char* source, GLuint& shader) {
        shader = gl_.CreateShader(type);
        gl_.ShaderSource(shader, 1, &source, nullptr);
        gl_.CompileShader(shader);
        GLint ok = 0;
        gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok) return true;
        char log[1024] = {};
        gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the renderer's shader does not compile: ") + log;
        return false;
    };
    GLuint vs = 0, fs = 0;
    if (!compile(GL_VERTEX_SHADER, kVertexShader, vs) ||
        !compile(GL_FRAGMENT_SHADER, kFragmentShader, fs))
        return false;
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vs);
    gl_.AttachShader(program_, fs);
    gl_.LinkProgram(program_);
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint linked = 0;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("the renderer's shader does not link: ") + log;
        return false;
    }
    auto uniform = [&](const char* name) { return gl_.GetUniformLocation(program_, name); };
    uModel_ = uniform("uModel");
    uViewProj_ = uniform("uViewProj");
    uColour_ = uniform("uColour");
    uLightDir_ = uniform("uLightDir");
    uLightColour_ = uniform("uLightColour");
    uAmbient_ = uniform("uAmbient");
    uCameraPos_ = uniform("uCameraPos");
    uFogColour_ = uniform("uFogColour");
    uFogStart_ = uniform("uFogStart");
    uFogEnd_ = uniform("uFogEnd");
    uFog_ = uniform("uFog");
    uUnlit_ = uniform("uUnlit");

    for (int k = 0; k < static_cast<int>(primitives_.size()); ++k)
        primitives_[k] = upload(MeshData::of(static_cast<Primitive>(k)));
    quad_ = upload(MeshData::quad());
    return true;
}

Renderer::GpuMesh Renderer::upload(const MeshData& data) {
    GpuMesh m;
    gl_.GenVertexArrays(1, &m.vao);
    gl_.BindVertexArray(m.vao);
    gl_.GenBuffers(1, &m.vbo);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl_.GenBuffers(1, &m.ebo);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl_.BindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

const Renderer::GpuMesh& Renderer::meshFor(Primitive kind) const {
    return primitives_[static_cast<size_t>(kind)];
}

void Renderer::drawMesh(const GpuMesh& mesh, const Mat4& model, const Colour& colour) {
    gl_.UniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
    gl_.Uniform4f(uColour_, colour.r, colour.g, colour.b, colour.a);
    gl_.BindVertexArray(mesh.vao);
    gl_.DrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

RenderStats Renderer::draw(const RenderFrame& frame, int width, int height) {
    RenderStats stats;
    width = std::max(1, width);
    height = std::max(1, height);
    gl_.Viewport(0, 0, width, height);
    gl_.ClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Meshes wind outward by the right-hand rule, which in our left-handed world turns
    // clockwise on screen when a face looks at the camera.
    gl_.FrontFace(GL_CW);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const CameraView& cam = frame.camera;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = Mat4::perspective(cam.verticalFovDeg, aspect, cam.nearPlane, cam.farPlane) *
                    Mat4::view(cam);
    gl_.UseProgram(program_);
    gl_.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    Vec3 light = frame.light.direction.normalized();
    if (light.length() == 0) light = {0, -1, 0};
    gl_.Uniform3f(uLightDir_, light.x, light.y, light.z);
    const Colour& lc = frame.light.colour;
    float li = frame.light.intensity;
    gl_.Uniform3f(uLightColour_, lc.r * li, lc.g * li, lc.b * li);
    gl_.Uniform3f(uAmbient_, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    gl_.Uniform3f(uCameraPos_, cam.position.x, cam.position.y, cam.position.z);
    gl_.Uniform3f(uFogColour_, frame.fog.colour.r, frame.fog.colour.g, frame.fog.colour.b);
    gl_.Uniform1f(uFogStart_, frame.fog.start);
    gl_.Uniform1f(uFogEnd_, frame.fog.end);
    gl_.Uniform1i(uFog_, frame.fog.enabled ? 1 : 0);
    gl_.Uniform1i(uUnlit_, 0);

    auto skip = [&](const std::string& why) {
        ++stats.skipped;
        if (stats.problem.empty()) stats.problem = why;
    };
    // Opaque draws first so see-through ones blend over what lies behind them.
    auto drawMeshes = [&](bool inFront) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const MeshDraw& d : frame.meshes) {
                if (d.inFront != inFront) continue;
                bool seeThrough = d.colour.a < 1;
                if (seeThrough != (pass == 1)) continue;
                if (zeroScale(d.scale)) {
                    skip("a mesh with a zero scale");
                    continue;
                }
                Mat4 placement = Mat4::placement(d.position, d.rotation.normalized(), d.scale);
                if (d.kind != Primitive::Model) {
                    drawMesh(meshFor(d.kind), placement, d.colour);
                    ++stats.meshesDrawn;
                    continue;
                }
                const SimpleModel* model = SimpleModels::find(d.model);
                if (!model) {
                    skip("unknown model \"" + d.model + "\"");
                    continue;
                }
                for (const ModelPart& p : model->parts) {
                    Mat4 local = Mat4::placement(p.offset, p.rotation, p.scale);
                    Colour c = p.colour ? Colour{p.colour->r, p.colour->g, p.colour->b, d.colour.a}
                                        : shaded(d.colour, p.shade);
                    drawMesh(meshFor(p.shape), placement * local, c);
                }
                ++stats.meshesDrawn;
            }
        }
    };
    drawMeshes(false);

    // Bars face the camera, so they share its rotation and need no back-face culling. The
    // backing is a little larger than the bar, a dark frame around it.
    gl_.Disable(GL_CULL_FACE);
    gl_.Uniform1i(uUnlit_, 1);
    Quat facing = cam.rotation.normalized();
    Vec3 right = facing.right(), toCamera = -facing.forward();
    for (const HealthBar& b : frame.bars) {
        float fill = std::clamp(b.fill, 0.0f, 1.0f);
        float frameWidth = b.height * 0.25f;
        drawMesh(quad_,
                 Mat4::placement(b.position, facing,
                                 {b.width + 2 * frameWidth, b.height + 2 * frameWidth, 1}),
                 b.backColour);
        if (fill > 0) {
            Vec3 centre = b.position + right * (-(1 - fill) * b.width * 0.5f) + toCamera * 0.01f;
            drawMesh(quad_, Mat4::placement(centre, facing, {b.width * fill, b.height, 1}),
                     b.fillColour);
        }
        ++stats.barsDrawn;
    }

    // The weapon in view on top of everything the world drew.
    bool anyInFront = std::any_of(frame.meshes.begin(), frame.meshes.end(),
                                  [](const MeshDraw& d) { return d.inFront; });
    if (anyInFront) {
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        gl_.Enable(GL_CULL_FACE);
        gl_.Uniform1i(uUnlit_, 0);
        drawMeshes(true);
    }
    gl_.BindVertexArray(0);
    gl_.UseProgram(0);
    gl_.Disable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace eng::windowed
