#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include "MeshData.h"
#include "SimpleModels.h"

namespace eng::windowed {
namespace {

// Modes of the one shader: lit surfaces, unlit ones (bars, flashes), the sky behind the
// world and the soft blob shadows on the ground.
enum Mode { kLit = 0, kUnlit = 1, kSky = 2, kBlob = 3 };

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform int uMode;
uniform vec3 uViewForward;
uniform vec3 uViewRight;
uniform vec3 uViewUp;
uniform vec2 uViewSpread;  // tangents of the half field of view, across and up
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
    vLocal = aPosition;
    if (uMode == 2) {
        // The sky: the unit quad stretched over the whole screen at the far plane; the world
        // direction of each corner's ray is handed on for the gradient.
        vec2 p = aPosition.xy * 2.0;
        vWorld = uViewForward + uViewRight * p.x * uViewSpread.x + uViewUp * p.y * uViewSpread.y;
        vNormal = vec3(0.0, 1.0, 0.0);
        gl_Position = vec4(p, 1.0, 1.0);
        return;
    }
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyZenith;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uFog;
uniform int uMode;
uniform int uTextured;
uniform sampler2D uGround;
out vec4 fragColour;
void main() {
    if (uMode == 2) {
        float up = clamp(normalize(vWorld).y, 0.0, 1.0);
        fragColour = vec4(mix(uSkyHorizon, uSkyZenith, pow(up, 0.6)), 1.0);
        return;
    }
    if (uMode == 3) {
        // Darkest under the middle of the body, nothing at the rim.
        float r = length(vLocal.xz) * 2.0;
        float a = uColour.a * (1.0 - smoothstep(0.25, 1.0, r));
        fragColour = vec4(0.0, 0.0, 0.0, a);
        return;
    }
    vec3 base = clamp(uColour.rgb, 0.0, 1.0);
    vec3 n = normalize(vNormal);
    if (uTextured == 1 && n.y > 0.5) base *= texture(uGround, vWorld.xz * 0.125).rgb;
    vec3 colour = base;
    if (uMode == 0) {
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
        colour = base * (ambient + uLightColour * diffuse);
    }
    if (uFog == 1) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        colour = mix(colour, uFogColour, f);
    }
    fragColour = vec4(clamp(colour, 0.0, 1.0), uColour.a);
}
)";

// The ground's texture, made once: snow with a fine grain, a coarser drift of brightness and a
// faint grid of tracks one texture repeat (8 m) apart, so that walking over it reads.
std::vector<uint8_t> groundTexture(int size) {
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    uint32_t seed = 0x2545F491u;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xffff) / 65535.0f;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = static_cast<float>(x) / size, fy = static_cast<float>(y) / size;
            float drift = 0.04f * std::sin(fx * 2 * kPi * 3 + std::sin(fy * 2 * kPi * 2) * 1.5f) +
                          0.03f * std::sin(fy * 2 * kPi * 5 + fx * 4);
            float grain = (next() - 0.5f) * 0.14f;
            auto track = [&](int at) {
                int d = std::min(std::abs(at), size - std::abs(at));
                return d < 3 ? 0.12f * (1.0f - static_cast<float>(d) / 3.0f) : 0.0f;
            };
            float lines = std::max(track(x), track(y));
            float v = std::clamp(0.93f + drift + grain - lines, 0.0f, 1.0f);
            size_t i = (static_cast<size_t>(y) * size + x) * 3;
            rgb[i] = static_cast<uint8_t>(v * 250);
            rgb[i + 1] = static_cast<uint8_t>(v * 252);
            rgb[i + 2] = static_cast<uint8_t>(std::min(1.0f, v * 1.02f) * 255);
        }
    return rgb;
}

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
    gl_.DeleteTextures(1, &groundTexture_);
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
    uMode_ = uniform("uMode");
    uTextured_ = uniform("uTextured");
    uGroundAmbient_ = uniform("uGroundAmbient");
    uSkyHorizon_ = uniform("uSkyHorizon");
    uSkyZenith_ = uniform("uSkyZenith");
    uViewForward_ = uniform("uViewForward");
    uViewRight_ = uniform("uViewRight");
    uViewUp_ = uniform("uViewUp");
    uViewSpread_ = uniform("uViewSpread");
    gl_.UseProgram(program_);
    gl_.Uniform1i(uniform("uGround"), 0);
    gl_.UseProgram(0);

    constexpr int kTextureSize = 256;
    std::vector<uint8_t> texels = groundTexture(kTextureSize);
    gl_.GenTextures(1, &groundTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, groundTexture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kTextureSize, kTextureSize, 0, GL_RGB,
                   GL_UNSIGNED_BYTE, texels.data());
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.BindTexture(GL_TEXTURE_2D, 0);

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

// Where a part of a model sits in the model, moved by its swing at `motion` seconds in.
Mat4 partPlacement(const ModelPart& p, float motion) {
    Mat4 local = Mat4::placement(p.offset, p.rotation, p.scale);
    if (p.swing == 0 || motion == 0) return local;
    float angle = p.swing * std::sin((motion * p.rate * 360 + p.phase) * kDegToRad);
    Vec3 pivot = p.offset + p.pivot;
    return Mat4::translation(pivot) * Mat4::rotation(Quat::axisAngle(p.swingAxis, angle)) *
           Mat4::translation(-pivot) * local;
}

RenderStats Renderer::draw(const RenderFrame& frame, int width, int height) {
    RenderStats stats;
    width = std::max(1, width);
    height = std::max(1, height);
    gl_.Viewport(0, 0, width, height);
    gl_.ClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const CameraView& cam = frame.camera;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = Mat4::perspective(cam.verticalFovDeg, aspect, cam.nearPlane, cam.farPlane) *
                    Mat4::view(cam);
    gl_.UseProgram(program_);
    gl_.BindVertexArray(quad_.vao);

    // The sky first, behind everything: the horizon's colour darkening towards the zenith.
    Quat facing = cam.rotation.normalized();
    float spreadY = std::tan(cam.verticalFovDeg * kDegToRad * 0.5f);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    gl_.Uniform1i(uMode_, kSky);
    Vec3 f = facing.forward(), r = facing.right(), u = facing.up();
    gl_.Uniform3f(uViewForward_, f.x, f.y, f.z);
    gl_.Uniform3f(uViewRight_, r.x, r.y, r.z);
    gl_.Uniform3f(uViewUp_, u.x, u.y, u.z);
    gl_.Uniform2f(uViewSpread_, spreadY * aspect, spreadY);
    gl_.Uniform3f(uSkyHorizon_, frame.sky.r, frame.sky.g, frame.sky.b);
    gl_.Uniform3f(uSkyZenith_, frame.skyZenith.r, frame.skyZenith.g, frame.skyZenith.b);
    gl_.DrawElements(GL_TRIANGLES, quad_.count, GL_UNSIGNED_INT, nullptr);

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Meshes wind outward by the right-hand rule, which in our left-handed world turns
    // clockwise on screen when a face looks at the camera.
    gl_.FrontFace(GL_CW);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    gl_.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    Vec3 light = frame.light.direction.normalized();
    if (light.length() == 0) light = {0, -1, 0};
    gl_.Uniform3f(uLightDir_, light.x, light.y, light.z);
    const Colour& lc = frame.light.colour;
    float li = frame.light.intensity;
    gl_.Uniform3f(uLightColour_, lc.r * li, lc.g * li, lc.b * li);
    gl_.Uniform3f(uAmbient_, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    gl_.Uniform3f(uGroundAmbient_, frame.groundAmbient.r, frame.groundAmbient.g,
                  frame.groundAmbient.b);
    gl_.Uniform3f(uCameraPos_, cam.position.x, cam.position.y, cam.position.z);
    gl_.Uniform3f(uFogColour_, frame.fog.colour.r, frame.fog.colour.g, frame.fog.colour.b);
    gl_.Uniform1f(uFogStart_, frame.fog.start);
    gl_.Uniform1f(uFogEnd_, frame.fog.end);
    gl_.Uniform1i(uFog_, frame.fog.enabled ? 1 : 0);
    gl_.Uniform1i(uMode_, kLit);
    gl_.Uniform1i(uTextured_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, groundTexture_);

    auto skip = [&](const std::string& why) {
        ++stats.skipped;
        if (stats.problem.empty()) stats.problem = why;
    };
    int mode = kLit, textured = 0;
    auto setMode = [&](int m, int t) {
        if (m != mode) gl_.Uniform1i(uMode_, mode = m);
        if (t != textured) gl_.Uniform1i(uTextured_, textured = t);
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
                setMode(d.unlit ? kUnlit : kLit, d.textured ? 1 : 0);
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
                    Colour c = p.colour ? Colour{p.colour->r, p.colour->g, p.colour->b, d.colour.a}
                                        : shaded(d.colour, p.shade);
                    drawMesh(meshFor(p.shape), placement * partPlacement(p, d.motion), c);
                }
                ++stats.meshesDrawn;
            }
        }
    };
    drawMeshes(false);

    // Blob shadows lie just above the ground and blend over it without writing depth, so
    // they never hide each other or what stands on them.
    if (!frame.shadows.empty()) {
        setMode(kBlob, 0);
        gl_.DepthMask(GL_FALSE);
        for (const BlobShadow& s : frame.shadows) {
            if (s.radius <= 0) continue;
            float diameter = s.radius * 2;
            drawMesh(meshFor(Primitive::Plane),
                     Mat4::placement(s.position + Vec3{0, 0.03f, 0}, {}, {diameter, 1, diameter}),
                     {0, 0, 0, std::clamp(s.strength, 0.0f, 1.0f)});
        }
        gl_.DepthMask(GL_TRUE);
    }

    // Bars face the camera, so they share its rotation and need no back-face culling. They
    // keep one size on screen: a metre at distance d spans height / (2 d tan(fov / 2)) pixels.
    // The backing is a little larger than the bar, a dark frame around it.
    gl_.Disable(GL_CULL_FACE);
    setMode(kUnlit, 0);
    Vec3 right = facing.right(), toCamera = -facing.forward();
    const float pixelScale = static_cast<float>(height) / 720.0f;
    for (const HealthBar& b : frame.bars) {
        float along = dot(b.position - cam.position, facing.forward());
        if (distance(b.position, cam.position) < b.hiddenWithin || along <= cam.nearPlane) continue;
        float metresPerPixel = 2 * along * spreadY / static_cast<float>(height) * pixelScale;
        float w = b.width * metresPerPixel, h = b.height * metresPerPixel;
        float fill = std::clamp(b.fill, 0.0f, 1.0f);
        float frameWidth = h * 0.25f;
        drawMesh(quad_,
                 Mat4::placement(b.position, facing, {w + 2 * frameWidth, h + 2 * frameWidth, 1}),
                 b.backColour);
        if (fill > 0) {
            Vec3 centre =
                b.position + right * (-(1 - fill) * w * 0.5f) + toCamera * (0.002f * along);
            drawMesh(quad_, Mat4::placement(centre, facing, {w * fill, h, 1}), b.fillColour);
        }
        ++stats.barsDrawn;
    }

    // The weapon in view on top of everything the world drew.
    bool anyInFront = std::any_of(frame.meshes.begin(), frame.meshes.end(),
                                  [](const MeshDraw& d) { return d.inFront; });
    if (anyInFront) {
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        gl_.Enable(GL_CULL_FACE);
        setMode(kLit, 0);
        drawMeshes(true);
    }
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.BindVertexArray(0);
    gl_.UseProgram(0);
    gl_.Disable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace eng::windowed
