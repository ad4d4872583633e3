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
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * world;
}
)";

// Built twice: plain, and with TEXTURED defined for the ground, so that no other draw pays
// for the texture's lookup (a branch would not spare it on a software rasteriser).
const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uFog;
uniform int uUnlit;
#ifdef TEXTURED
uniform sampler2D uGround;
#endif
out vec4 fragColour;
void main() {
    vec3 base = clamp(uColour.rgb, 0.0, 1.0);
    vec3 colour = base;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
#ifdef TEXTURED
        if (n.y > 0.5) base *= texture(uGround, vWorld.xz * 0.125).rgb;
#endif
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

// A blob shadow: the flat plane primitive, darkest under the middle, nothing at the rim.
const char* kBlobVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz * 2.0;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* kBlobFragmentShader = R"(#version 330 core
in vec2 vLocal;
uniform float uStrength;
out vec4 fragColour;
void main() {
    float r2 = dot(vLocal, vLocal);
    fragColour = vec4(0.0, 0.0, 0.0, uStrength * clamp(1.0 - r2, 0.0, 1.0));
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

// The next smaller mip level of a square RGB texture: each texel the mean of the four it covers.
// Made here rather than by the driver, whose mipmap generator compiles shaders of its own at
// start (tens of milliseconds of a software GL's first frame).
std::vector<uint8_t> halved(const std::vector<uint8_t>& rgb, int size) {
    const int half = size / 2;
    std::vector<uint8_t> out(static_cast<size_t>(half) * half * 3);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int dx, int dy) {
                    return rgb[(static_cast<size_t>(2 * y + dy) * size + 2 * x + dx) * 3 + c];
                };
                out[(static_cast<size_t>(y) * half + x) * 3 + c] =
                    static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
    return out;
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
    release(disc_);
    gl_.DeleteTextures(1, &groundTexture_);
    for (const LitProgram& p : lit_)
        gl_.DeleteProgram(p.id);
    gl_.DeleteProgram(blobProgram_);
}

bool Renderer::link(const char* vertex, const char* fragment, GLuint& program, std::string& error) {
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
        gl_.DeleteShader(shader);
        return false;
    };
    GLuint vs = 0, fs = 0;
    if (!compile(GL_VERTEX_SHADER, vertex, vs)) return false;
    if (!compile(GL_FRAGMENT_SHADER, fragment, fs)) {
        gl_.DeleteShader(vs);
        return false;
    }
    program = gl_.CreateProgram();
    gl_.AttachShader(program, vs);
    gl_.AttachShader(program, fs);
    gl_.LinkProgram(program);
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint linked = 0;
    gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return true;
    char log[1024] = {};
    gl_.GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("the renderer's shader does not link: ") + log;
    return false;
}

bool Renderer::init(std::string& error) {
    if (!gl_.load(error)) return false;

    for (int textured = 0; textured < 2; ++textured) {
        LitProgram& p = lit_[textured];
        const std::string fragment = std::string("#version 330 core\n") +
                                     (textured ? "#define TEXTURED\n" : "") + kFragmentShader;
        if (!link(kVertexShader, fragment.c_str(), p.id, error)) return false;
        auto uniform = [&](const char* name) { return gl_.GetUniformLocation(p.id, name); };
        p.uModel = uniform("uModel");
        p.uNormalMatrix = uniform("uNormalMatrix");
        p.uViewProj = uniform("uViewProj");
        p.uColour = uniform("uColour");
        p.uLightDir = uniform("uLightDir");
        p.uLightColour = uniform("uLightColour");
        p.uAmbient = uniform("uAmbient");
        p.uGroundAmbient = uniform("uGroundAmbient");
        p.uCameraPos = uniform("uCameraPos");
        p.uFogColour = uniform("uFogColour");
        p.uFogStart = uniform("uFogStart");
        p.uFogEnd = uniform("uFogEnd");
        p.uFog = uniform("uFog");
        p.uUnlit = uniform("uUnlit");
        gl_.UseProgram(p.id);
        if (textured) gl_.Uniform1i(uniform("uGround"), 0);
    }
    if (!link(kBlobVertexShader, kBlobFragmentShader, blobProgram_, error)) return false;
    uBlobModel_ = gl_.GetUniformLocation(blobProgram_, "uModel");
    uBlobViewProj_ = gl_.GetUniformLocation(blobProgram_, "uViewProj");
    uBlobStrength_ = gl_.GetUniformLocation(blobProgram_, "uStrength");
    gl_.UseProgram(0);

    constexpr int kTextureSize = 256;
    std::vector<uint8_t> texels = groundTexture(kTextureSize);
    gl_.GenTextures(1, &groundTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, groundTexture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0, size = kTextureSize; size >= 1; ++level, size /= 2) {
        if (level > 0) texels = halved(texels, size * 2);
        gl_.TexImage2D(GL_TEXTURE_2D, level, GL_RGB8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE,
                       texels.data());
    }
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.BindTexture(GL_TEXTURE_2D, 0);

    for (int k = 0; k < static_cast<int>(primitives_.size()); ++k)
        primitives_[k] = upload(MeshData::of(static_cast<Primitive>(k)));
    quad_ = upload(MeshData::quad());
    disc_ = upload(MeshData::disc());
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
    gl_.UniformMatrix4fv(lit_[current_].uModel, 1, GL_FALSE, model.m);
    // Normals turn with the inverse transpose of the model's 3x3 part, made once a draw here
    // rather than for every vertex: its cofactors, with the determinant's sign (the shader
    // normalises, so the size does not matter).
    auto a = [&](int r, int c) { return model.at(r, c); };
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    float sign = det < 0 ? -1.0f : 1.0f;
    float normal[9];  // column-major
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normal[c * 3 + r] = cof[r][c] * sign;
    gl_.UniformMatrix3fv(lit_[current_].uNormalMatrix, 1, GL_FALSE, normal);
    gl_.Uniform4f(lit_[current_].uColour, colour.r, colour.g, colour.b, colour.a);
    gl_.BindVertexArray(mesh.vao);
    gl_.DrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

// The sky darkens from the horizon's colour to the zenith's with the height of the view's
// ray. It is laid down as bands of plain clears, one colour each, which costs no more than
// the single clear it replaces: the ray's height changes with the screen row (the view does
// not roll in play), so each band takes the colour of its middle row.
void Renderer::clearToSky(const RenderFrame& frame, const Quat& facing, float spreadY, int width,
                          int height) {
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    constexpr int kBandPixels = 12;
    const Vec3 forward = facing.forward(), up = facing.up();
    gl_.Enable(GL_SCISSOR_TEST);
    for (int top = 0; top < height; top += kBandPixels) {
        const int rows = std::min(kBandPixels, height - top);
        float ndcY = 1 - 2 * (static_cast<float>(top) + rows * 0.5f) / static_cast<float>(height);
        Vec3 ray = forward + up * (ndcY * spreadY);
        float rise = std::clamp(ray.y / std::max(ray.length(), 1e-6f), 0.0f, 1.0f);
        if (rise <= 0) break;  // the rest lies below the horizon, in the horizon's colour
        float t = rise * (2 - rise);
        const Colour& h = frame.sky;
        const Colour& z = frame.skyZenith;
        gl_.Scissor(0, height - top - rows, width, rows);
        gl_.ClearColor(h.r + (z.r - h.r) * t, h.g + (z.g - h.g) * t, h.b + (z.b - h.b) * t, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl_.Disable(GL_SCISSOR_TEST);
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
    const CameraView& cam = frame.camera;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = Mat4::perspective(cam.verticalFovDeg, aspect, cam.nearPlane, cam.farPlane) *
                    Mat4::view(cam);
    Quat facing = cam.rotation.normalized();
    float spreadY = std::tan(cam.verticalFovDeg * kDegToRad * 0.5f);
    clearToSky(frame, facing, spreadY, width, height);

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Meshes wind outward by the right-hand rule, which in our left-handed world turns
    // clockwise on screen when a face looks at the camera.
    gl_.FrontFace(GL_CW);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Vec3 light = frame.light.direction.normalized();
    if (light.length() == 0) light = {0, -1, 0};
    const Colour& lc = frame.light.colour;
    float li = frame.light.intensity;
    for (const LitProgram& p : lit_) {
        gl_.UseProgram(p.id);
        gl_.UniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj.m);
        gl_.Uniform3f(p.uLightDir, light.x, light.y, light.z);
        gl_.Uniform3f(p.uLightColour, lc.r * li, lc.g * li, lc.b * li);
        gl_.Uniform3f(p.uAmbient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        gl_.Uniform3f(p.uGroundAmbient, frame.groundAmbient.r, frame.groundAmbient.g,
                      frame.groundAmbient.b);
        gl_.Uniform3f(p.uCameraPos, cam.position.x, cam.position.y, cam.position.z);
        gl_.Uniform3f(p.uFogColour, frame.fog.colour.r, frame.fog.colour.g, frame.fog.colour.b);
        gl_.Uniform1f(p.uFogStart, frame.fog.start);
        gl_.Uniform1f(p.uFogEnd, frame.fog.end);
        gl_.Uniform1i(p.uFog, frame.fog.enabled ? 1 : 0);
        gl_.Uniform1i(p.uUnlit, 0);
    }
    current_ = 0;
    gl_.UseProgram(lit_[0].id);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, groundTexture_);

    auto skip = [&](const std::string& why) {
        ++stats.skipped;
        if (stats.problem.empty()) stats.problem = why;
    };
    int unlit[2] = {0, 0};
    auto setLook = [&](int u, int t) {
        if (t != current_) gl_.UseProgram(lit_[current_ = t].id);
        if (u != unlit[t]) gl_.Uniform1i(lit_[t].uUnlit, unlit[t] = u);
    };
    // Opaque draws first so see-through ones blend over what lies behind them.
    auto drawMeshes = [&](bool inFront, int pass) {
        for (const MeshDraw& d : frame.meshes) {
            if (d.inFront != inFront) continue;
            bool seeThrough = d.colour.a < 1;
            if (seeThrough != (pass == 1)) continue;
            if (zeroScale(d.scale)) {
                skip("a mesh with a zero scale");
                continue;
            }
            setLook(d.unlit ? 1 : 0, d.textured ? 1 : 0);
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
    };
    drawMeshes(false, 0);

    gl_.Disable(GL_CULL_FACE);
    // Blob shadows lie just above the ground and blend over it without writing depth, so
    // they never hide each other or what stands on them.
    gl_.Enable(GL_BLEND);
    gl_.DepthFunc(GL_LESS);
    if (!frame.shadows.empty()) {
        gl_.UseProgram(blobProgram_);
        gl_.UniformMatrix4fv(uBlobViewProj_, 1, GL_FALSE, viewProj.m);
        gl_.BindVertexArray(disc_.vao);
        for (const BlobShadow& s : frame.shadows) {
            // One right under the camera is hardly seen and would cover half the view; it
            // fades in with distance.
            Vec3 flat{s.position.x - cam.position.x, 0, s.position.z - cam.position.z};
            float near = std::clamp((flat.length() - 2.0f) / 2.0f, 0.0f, 1.0f);
            if (s.radius <= 0 || near <= 0) continue;
            float diameter = s.radius * 2;
            Mat4 m = Mat4::placement(s.position + Vec3{0, 0.03f, 0}, {}, {diameter, 1, diameter});
            gl_.UniformMatrix4fv(uBlobModel_, 1, GL_FALSE, m.m);
            gl_.Uniform1f(uBlobStrength_, std::clamp(s.strength, 0.0f, 1.0f) * near);
            gl_.DrawElements(GL_TRIANGLES, disc_.count, GL_UNSIGNED_INT, nullptr);
        }
    }
    gl_.DepthMask(GL_TRUE);
    gl_.UseProgram(lit_[current_].id);
    gl_.Enable(GL_CULL_FACE);
    drawMeshes(false, 1);

    // Bars face the camera, so they share its rotation and need no back-face culling. They
    // keep one size on screen: a metre at distance d spans height / (2 d tan(fov / 2)) pixels.
    // The backing is a little larger than the bar, a dark frame around it.
    gl_.Disable(GL_CULL_FACE);
    setLook(1, 0);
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
        drawMeshes(true, 0);
        drawMeshes(true, 1);
    }
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.BindVertexArray(0);
    gl_.UseProgram(0);
    gl_.Disable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace eng::windowed
