#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "MeshData.h"
#include "SimpleModels.h"

namespace eng::windowed {
namespace {

// Where the attributes of a mesh's vertices and of its copies sit.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kRow0 = 2,        // three rows of the copy's placement
    kNormalRow0 = 5,  // three rows of its normal matrix
    kColour = 8,
    kUnlit = 9,
};

// The sun and the sky/ground ambient, lit per pixel; every copy of a mesh carries its own
// placement, colour and look, so one draw call draws all copies of a mesh.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iNormal0;
layout(location = 6) in vec3 iNormal1;
layout(location = 7) in vec3 iNormal2;
layout(location = 8) in vec4 iColour;
layout(location = 9) in float iUnlit;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec4 vColour;
out float vUp;  // 1 on faces that look up, which wear the ground's texture
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(vec3(dot(iNormal0, aNormal), dot(iNormal1, aNormal), dot(iNormal2, aNormal)));
    vec3 base = clamp(iColour.rgb, 0.0, 1.0);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
    vColour = vec4(iUnlit > 0.5 ? base : base * (ambient + uLightColour * diffuse), iColour.a);
    vUp = n.y > 0.5 ? 1.0 : 0.0;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Built twice: plain, and with TEXTURED defined for the ground, so that no other draw pays
// for the texture's lookup (a branch would not spare it on a software rasteriser).
const char* kFragmentShader = R"(
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform float uFogStart;
uniform float uFogScale;  // 1 / (end - start), 0 without fog
#ifdef TEXTURED
in float vUp;
uniform sampler2D uGround;
#endif
out vec4 fragColour;
void main() {
    vec3 colour = vColour.rgb;
#ifdef TEXTURED
    colour *= mix(vec3(1.0), texture(uGround, vWorld.xz * 0.125).rgb, vUp);
#endif
    float f = clamp((length(vWorld - uCameraPos) - uFogStart) * uFogScale, 0.0, 1.0);
    fragColour = vec4(clamp(mix(colour, uFogColour, f), 0.0, 1.0), vColour.a);
}
)";

// A blob shadow: the flat disc, darkest under the middle, nothing at the rim; its darkness is
// the copy's alpha.
const char* kBlobVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 8) in vec4 iColour;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
void main() {
    vLocal = aPosition.xz * 2.0;
    vStrength = iColour.a;
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

const char* kBlobFragmentShader = R"(#version 330 core
in vec2 vLocal;
in float vStrength;
out vec4 fragColour;
void main() {
    float r2 = dot(vLocal, vLocal);
    fragColour = vec4(0.0, 0.0, 0.0, vStrength * clamp(1.0 - r2, 0.0, 1.0));
}
)";

// The sky darkens from the horizon's colour to the zenith's with the height of the view's ray
// through each row (the view does not roll in play). The frame is cleared to the horizon's
// colour, and the sky is drawn after the opaque world at the far plane, from the horizon's row
// up, so that only the pixels of the sky the world leaves uncovered pay for it. Its colour is
// worked out at the rows of a strip of thin bands and blended between them: within a band the
// curve strays from a straight line by less than a shade, and a software rasteriser is spared a
// ray to normalise at every pixel.
constexpr int kSkyBands = 32;
const char* kSkyVertexShader = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uUp;        // the camera's up, times the tangent of half the field of view
uniform float uHorizonY;  // the horizon's height on the view, -1 (bottom) to 1 (top)
uniform float uBands;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec3 vColour;
void main() {
    float y = mix(uHorizonY, 1.0, float(gl_VertexID / 2) / uBands);
    vec3 ray = uForward + uUp * y;
    float rise = clamp(normalize(ray).y, 0.0, 1.0);
    vColour = mix(uHorizon, uZenith, rise * (2.0 - rise));
    gl_Position = vec4(gl_VertexID % 2 == 0 ? -1.0 : 1.0, y, 1.0, 1.0);
}
)";

const char* kSkyFragmentShader = R"(#version 330 core
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

// What the screen itself shows over the view: flat colours on the window's pixels, blended.
// A pixel may take two alphas of one colour, as if blended twice: a + b - a b.
const char* kScreenVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // -1..1 across the view
layout(location = 1) in vec4 aColour;
layout(location = 2) in float aSecondAlpha;
out vec4 vColour;
out float vSecondAlpha;
void main() {
    vColour = aColour;
    vSecondAlpha = aSecondAlpha;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* kScreenFragmentShader = R"(#version 330 core
in vec4 vColour;
in float vSecondAlpha;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour.rgb, vColour.a + vSecondAlpha - vColour.a * vSecondAlpha);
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

// The kinds of built-in shapes with a mesh of their own, and where the ground's buckets of the
// opaque pass start (after the fine, the medium and the coarse meshes of each kind).
constexpr int kKinds = 5;
constexpr int kGroundBucket = 16;
constexpr float kCoarsePixels = 40, kMediumPixels = 70;

struct ScreenVertex {
    float x, y, r, g, b, a, secondAlpha;
};
// The fade's rectangle and the eight pieces of a bite's edges around the middle, two triangles
// each.
constexpr int kScreenVertices = 9 * 6;

// How far a copy's placement stretches the mesh along its most stretched axis.
float largestAxis(const float rows[3][4]) {
    float size = 0;
    for (int c = 0; c < 3; ++c)
        size = std::max(size, std::sqrt(rows[0][c] * rows[0][c] + rows[1][c] * rows[1][c] +
                                        rows[2][c] * rows[2][c]));
    return size;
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
    for (GpuMesh& m : medium_)
        release(m);
    for (GpuMesh& m : coarse_)
        release(m);
    release(quad_);
    release(disc_);
    gl_.DeleteBuffers(1, &instanceVbo_);
    gl_.DeleteVertexArrays(1, &skyVao_);
    gl_.DeleteBuffers(1, &screenVbo_);
    gl_.DeleteVertexArrays(1, &screenVao_);
    gl_.DeleteProgram(screenProgram_);
    gl_.DeleteTextures(1, &groundTexture_);
    for (const LitProgram& p : lit_)
        gl_.DeleteProgram(p.id);
    gl_.DeleteProgram(blobProgram_);
    gl_.DeleteProgram(skyProgram_);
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

    const std::string vertex = std::string("#version 330 core\n") + kVertexShader;
    for (int textured = 0; textured < 2; ++textured) {
        LitProgram& p = lit_[textured];
        const std::string fragment = std::string("#version 330 core\n") +
                                     (textured ? "#define TEXTURED\n" : "") + kFragmentShader;
        if (!link(vertex.c_str(), fragment.c_str(), p.id, error)) return false;
        auto uniform = [&](const char* name) { return gl_.GetUniformLocation(p.id, name); };
        p.uViewProj = uniform("uViewProj");
        p.uLightDir = uniform("uLightDir");
        p.uLightColour = uniform("uLightColour");
        p.uAmbient = uniform("uAmbient");
        p.uGroundAmbient = uniform("uGroundAmbient");
        p.uCameraPos = uniform("uCameraPos");
        p.uFogColour = uniform("uFogColour");
        p.uFogStart = uniform("uFogStart");
        p.uFogScale = uniform("uFogScale");
        gl_.UseProgram(p.id);
        if (textured) gl_.Uniform1i(uniform("uGround"), 0);
    }
    if (!link(kBlobVertexShader, kBlobFragmentShader, blobProgram_, error)) return false;
    uBlobViewProj_ = gl_.GetUniformLocation(blobProgram_, "uViewProj");
    if (!link(kSkyVertexShader, kSkyFragmentShader, skyProgram_, error)) return false;
    uSkyForward_ = gl_.GetUniformLocation(skyProgram_, "uForward");
    uSkyUp_ = gl_.GetUniformLocation(skyProgram_, "uUp");
    uSkyHorizon_ = gl_.GetUniformLocation(skyProgram_, "uHorizon");
    uSkyZenith_ = gl_.GetUniformLocation(skyProgram_, "uZenith");
    uSkyHorizonY_ = gl_.GetUniformLocation(skyProgram_, "uHorizonY");
    gl_.UseProgram(skyProgram_);
    gl_.Uniform1f(gl_.GetUniformLocation(skyProgram_, "uBands"), kSkyBands);
    gl_.GenVertexArrays(1, &skyVao_);  // the sky's strip needs no vertex data
    if (!link(kScreenVertexShader, kScreenFragmentShader, screenProgram_, error)) return false;
    gl_.GenVertexArrays(1, &screenVao_);
    gl_.BindVertexArray(screenVao_);
    gl_.GenBuffers(1, &screenVbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, screenVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kScreenVertices * sizeof(ScreenVertex)),
                   nullptr, GL_STREAM_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                            reinterpret_cast<void*>(offsetof(ScreenVertex, x)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                            reinterpret_cast<void*>(offsetof(ScreenVertex, r)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                            reinterpret_cast<void*>(offsetof(ScreenVertex, secondAlpha)));
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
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

    gl_.GenBuffers(1, &instanceVbo_);
    for (int k = 0; k < static_cast<int>(primitives_.size()); ++k)
        primitives_[k] = upload(MeshData::of(static_cast<Primitive>(k)));
    // Medium and coarse round shapes for what is small on the view; a box and a plane are as
    // coarse as they get.
    medium_ = {upload(MeshData::box()), upload(MeshData::sphere(16, 10)),
               upload(MeshData::capsule(16, 10)), upload(MeshData::cylinder(16)),
               upload(MeshData::plane())};
    coarse_ = {upload(MeshData::box()), upload(MeshData::sphere(12, 8)),
               upload(MeshData::capsule(12, 8)), upload(MeshData::cylinder(12)),
               upload(MeshData::plane())};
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
    gl_.EnableVertexAttribArray(kPosition);
    gl_.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(kNormal);
    gl_.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The copies' attributes advance once a copy; drawBatches points them at its batch.
    for (GLuint a = kRow0; a <= kUnlit; ++a) {
        gl_.EnableVertexAttribArray(a);
        gl_.VertexAttribDivisor(a, 1);
    }
    gl_.BindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    for (const MeshVertex& v : data.vertices)
        m.radius = std::max(m.radius, v.position.length());
    return m;
}

const Renderer::GpuMesh& Renderer::meshFor(Primitive kind) const {
    return primitives_[static_cast<size_t>(kind)];
}

namespace {

// Where a part of a model sits in the model, moved by its swing at `motion` seconds in.
Mat4 partPlacement(const ModelPart& p, float motion) {
    Mat4 local = Mat4::placement(p.offset, p.rotation, p.scale);
    if (p.swing == 0 || motion == 0) return local;
    float angle = p.swing * std::sin((motion * p.rate * 360 + p.phase) * kDegToRad);
    Vec3 pivot = p.offset + p.pivot;
    return Mat4::translation(pivot) * Mat4::rotation(Quat::axisAngle(p.swingAxis, angle)) *
           Mat4::translation(-pivot) * local;
}

// One copy of a mesh placed by `model`. Normals turn with the inverse transpose of the model's
// 3x3 part, made once a copy here rather than for every vertex: its cofactors, with the
// determinant's sign (the shader normalises, so the size does not matter).
void fill(float rows[3][4], float normals[3][3], const Mat4& model) {
    auto a = [&](int r, int c) { return model.at(r, c); };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r][c] = a(r, c);
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    float sign = det < 0 ? -1.0f : 1.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normals[r][c] = cof[r][c] * sign;
}

// One copy of a mesh in a colour: its placement, and whether it glows in its own colour.
template <class Copy>
void place(Copy& copy, const Mat4& placement, const Colour& c, bool unlit) {
    fill(copy.rows, copy.normals, placement);
    copy.colour[0] = c.r;
    copy.colour[1] = c.g;
    copy.colour[2] = c.b;
    copy.colour[3] = c.a;
    copy.unlit = unlit ? 1.0f : 0.0f;
}

}  // namespace

bool Renderer::addInstances(const MeshDraw& d, std::vector<Instance>& out, RenderStats& stats) {
    auto skip = [&](const std::string& why) {
        ++stats.skipped;
        if (stats.problem.empty()) stats.problem = why;
        return false;
    };
    if (zeroScale(d.scale)) return skip("a mesh with a zero scale");
    const SimpleModel* model = nullptr;
    if (d.kind == Primitive::Model) {
        model = SimpleModels::find(d.model);
        if (!model) return skip("unknown model \"" + d.model + "\"");
    }
    auto add = [&](const Mat4& placement, const Colour& c) {
        place(out.emplace_back(), placement, c, d.unlit);
    };
    const Mat4 placement = Mat4::placement(d.position, d.rotation.normalized(), d.scale);
    if (!model) {
        add(placement, d.colour);
    } else {
        for (const ModelPart& p : model->parts)
            add(placement * partPlacement(p, d.motion),
                p.colour ? Colour{p.colour->r, p.colour->g, p.colour->b, d.colour.a}
                         : shaded(d.colour, p.shade));
    }
    ++stats.meshesDrawn;
    return true;
}

void Renderer::addBatch(std::vector<Batch>& batches, const GpuMesh& mesh, Look look, int first,
                        int count) {
    if (count <= 0) return;
    if (!batches.empty()) {
        Batch& last = batches.back();
        if (last.mesh == &mesh && last.look == look && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    batches.push_back({&mesh, look, first, count});
}

bool Renderer::inView(const Instance& copy, const GpuMesh& mesh, RenderStats& stats) const {
    const float radius = mesh.radius * largestAxis(copy.rows);
    for (const auto& p : viewPlanes_)
        if (p[0] * copy.rows[0][3] + p[1] * copy.rows[1][3] + p[2] * copy.rows[2][3] + p[3] <
            -radius) {
            ++stats.culled;
            return false;
        }
    return true;
}

void Renderer::drawBatches(const std::vector<Batch>& batches) {
    GLuint program = 0;
    for (const Batch& b : batches) {
        GLuint wanted = b.look == Look::Blob     ? blobProgram_
                        : b.look == Look::Ground ? lit_[1].id
                                                 : lit_[0].id;
        if (wanted != program) gl_.UseProgram(program = wanted);
        gl_.BindVertexArray(b.mesh->vao);
        const auto base = static_cast<size_t>(b.first) * sizeof(Instance);
        auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
        constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
        for (GLuint r = 0; r < 3; ++r) {
            gl_.VertexAttribPointer(kRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                    at(offsetof(Instance, rows) + r * 4 * sizeof(float)));
            gl_.VertexAttribPointer(kNormalRow0 + r, 3, GL_FLOAT, GL_FALSE, stride,
                                    at(offsetof(Instance, normals) + r * 3 * sizeof(float)));
        }
        gl_.VertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(Instance, colour)));
        gl_.VertexAttribPointer(kUnlit, 1, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(Instance, unlit)));
        gl_.DrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
    }
}

void Renderer::drawSky(const RenderFrame& frame, const Quat& facing, float spreadY) {
    const Vec3 forward = facing.forward(), up = facing.up() * spreadY;
    // The row where the ray turns level: below it the sky is the horizon's colour, as cleared.
    float horizonY = -1;
    if (up.y > 1e-6f)
        horizonY = std::max(-1.0f, -forward.y / up.y);
    else if (forward.y <= 0)
        return;  // looking level or down with the view upside down: no sky above the horizon
    if (horizonY >= 1) return;
    gl_.UseProgram(skyProgram_);
    gl_.Uniform3f(uSkyForward_, forward.x, forward.y, forward.z);
    gl_.Uniform3f(uSkyUp_, up.x, up.y, up.z);
    gl_.Uniform1f(uSkyHorizonY_, horizonY);
    gl_.Uniform3f(uSkyHorizon_, frame.sky.r, frame.sky.g, frame.sky.b);
    gl_.Uniform3f(uSkyZenith_, frame.skyZenith.r, frame.skyZenith.g, frame.skyZenith.b);
    gl_.BindVertexArray(skyVao_);
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kSkyBands + 1));
}

void Renderer::drawScreenEffects(const ScreenEffects& fx) {
    std::array<ScreenVertex, kScreenVertices> v{};
    int n = 0;
    // A rectangle from (x0, y0) to (x1, y1) in -1..1, y up; `alpha(x, y)` gives the two
    // alphas at a corner.
    auto rect = [&](float x0, float y0, float x1, float y1, const Colour& c, auto alpha) {
        auto put = [&](float x, float y) {
            const auto [a, second] = alpha(x, y);
            v[static_cast<size_t>(n++)] = {x, y, c.r, c.g, c.b, a, second};
        };
        put(x0, y0);
        put(x1, y0);
        put(x1, y1);
        put(x0, y0);
        put(x1, y1);
        put(x0, y1);
    };
    if (fx.fade > 0) {
        const Colour dark{0.12f, 0.0f, 0.0f, 1};
        const float a = std::clamp(fx.fade, 0.0f, 1.0f) * 0.7f;
        rect(-1, -1, 1, 1, dark, [&](float, float) { return std::pair{a, 0.0f}; });
    }
    if (fx.hurt > 0) {
        // Each edge glows red towards its middle; the side the bite came from glows most. A
        // band reaches 22 % of the view's height (top, bottom) or width (sides) in. Where two
        // bands meet in a corner they are drawn as one, with both alphas, so that no pixel
        // blends twice.
        const float kSides[4] = {0, 90, 180, 270};  // top, right, bottom, left
        constexpr float kBand = 2 * 0.22f;
        float edge[4];
        for (int side = 0; side < 4; ++side) {
            float weight = 0.55f;
            if (fx.hurtFromSide) {
                float d = (fx.hurtFromDeg - kSides[side]) * kDegToRad;
                weight = 0.3f + 0.9f * std::max(0.0f, std::cos(d));
            }
            edge[side] = std::clamp(fx.hurt * weight, 0.0f, 0.9f);
        }
        // A band's alpha falls from its edge's to nothing over the band.
        auto fall = [&](float at, float low, float high) {
            if (at >= 1 - kBand) return high * (at - (1 - kBand)) / kBand;
            if (at <= -1 + kBand) return low * ((-1 + kBand) - at) / kBand;
            return 0.0f;
        };
        auto alpha = [&](float x, float y) {
            return std::pair{fall(y, edge[2], edge[0]), fall(x, edge[3], edge[1])};
        };
        const float lines[4] = {-1, -1 + kBand, 1 - kBand, 1};
        const Colour red{0.85f, 0.0f, 0.0f, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1)
                    rect(lines[i], lines[j], lines[i + 1], lines[j + 1], red, alpha);
    }
    if (n == 0) return;
    gl_.UseProgram(screenProgram_);
    gl_.BindVertexArray(screenVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, screenVbo_);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(ScreenVertex)),
                      v.data());
    gl_.DrawArrays(GL_TRIANGLES, 0, n);
}

RenderStats Renderer::draw(const RenderFrame& frame, int width, int height) {
    RenderStats stats;
    width = std::max(1, width);
    height = std::max(1, height);
    const CameraView& cam = frame.camera;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = Mat4::perspective(cam.verticalFovDeg, aspect, cam.nearPlane, cam.farPlane) *
                    Mat4::view(cam);
    Quat facing = cam.rotation.normalized();
    float spreadY = std::tan(cam.verticalFovDeg * kDegToRad * 0.5f);
    // A point is in view when -w <= x, y, z <= w after the projection: each bound is a plane,
    // the fourth row of the matrix plus or minus another.
    for (int i = 0; i < 6; ++i) {
        auto& p = viewPlanes_[static_cast<size_t>(i)];
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c)
            p[static_cast<size_t>(c)] = viewProj.at(3, c) + sign * viewProj.at(i / 2, c);
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (float& v : p)
            v /= length;
    }

    // Everything the frame draws is gathered first and goes to the GPU in one upload, each
    // pass's copies grouped by mesh kind so that a kind draws in one call.
    instances_.clear();
    for (auto* list : {&opaque_, &seeThrough_, &shadows_, &bars_, &frontOpaque_, &frontSeeThrough_})
        list->clear();
    auto count = [&](size_t from) { return static_cast<int>(instances_.size() - from); };
    auto first = [&] { return static_cast<int>(instances_.size()); };

    // The opaque world near to far, so the depth test spares the pixels of what stands behind;
    // the ground, behind everything on it, last. Kinds draw in the order of their nearest copy.
    scratch_.clear();
    sorted_.clear();
    // A round shape small on the view draws with a coarser mesh of its kind: under about 40
    // pixels across with 12 sides, under about 70 with 16, its outline strays from the fine
    // one's by less than a pixel.
    const float pixelsPerUnit = static_cast<float>(height) / (2 * spreadY);
    auto bucketOf = [&](Primitive kind, const Instance& i, bool textured) {
        int mesh = static_cast<int>(kind);
        if (kind == Primitive::Sphere || kind == Primitive::Capsule ||
            kind == Primitive::Cylinder) {
            const float size = largestAxis(i.rows);
            const Vec3 centre{i.rows[0][3], i.rows[1][3], i.rows[2][3]};
            const float away = std::max(distance(centre, cam.position), 1e-3f);
            const float pixels = size / away * pixelsPerUnit;
            if (pixels < kCoarsePixels)
                mesh += 2 * kKinds;
            else if (pixels < kMediumPixels)
                mesh += kKinds;
        }
        return mesh + (textured ? kGroundBucket : 0);
    };
    for (const MeshDraw& d : frame.meshes) {
        if (d.inFront || d.colour.a < 1) continue;
        const int from = static_cast<int>(scratch_.size());
        if (!addInstances(d, scratch_, stats)) continue;
        const float away = distance(d.position, cam.position);
        auto sort = [&](Primitive kind, int at) {
            const Instance& copy = scratch_[static_cast<size_t>(at)];
            if (inView(copy, meshFor(kind), stats))
                sorted_.push_back({bucketOf(kind, copy, d.textured), away, at, 1});
        };
        if (d.kind != Primitive::Model) {
            sort(d.kind, from);
            continue;
        }
        const SimpleModel* model = SimpleModels::find(d.model);
        for (size_t p = 0; p < model->parts.size(); ++p)
            sort(model->parts[p].shape, from + static_cast<int>(p));
    }
    std::array<float, 2 * kGroundBucket> nearest;
    nearest.fill(1e30f);
    for (const Sorted& s : sorted_)
        nearest[static_cast<size_t>(s.bucket)] =
            std::min(nearest[static_cast<size_t>(s.bucket)], s.distance);
    std::sort(sorted_.begin(), sorted_.end(), [&](const Sorted& a, const Sorted& b) {
        const bool groundA = a.bucket >= kGroundBucket, groundB = b.bucket >= kGroundBucket;
        if (groundA != groundB) return groundB;
        if (a.bucket != b.bucket) {
            const float na = nearest[static_cast<size_t>(a.bucket)],
                        nb = nearest[static_cast<size_t>(b.bucket)];
            return na != nb ? na < nb : a.bucket < b.bucket;
        }
        return a.distance < b.distance;
    });
    for (const Sorted& s : sorted_) {
        const int at = first();
        instances_.push_back(scratch_[static_cast<size_t>(s.first)]);
        const int mesh = s.bucket % kGroundBucket;
        const std::array<GpuMesh, kKinds>* detail[] = {&primitives_, &medium_, &coarse_};
        addBatch(opaque_, (*detail[mesh / kKinds])[static_cast<size_t>(mesh % kKinds)],
                 s.bucket >= kGroundBucket ? Look::Ground : Look::Lit, at, 1);
    }

    // See-through draws blend in the scene's order, each part in its own kind.
    auto addInOrder = [&](const MeshDraw& d, std::vector<Batch>& batches) {
        const int from = first();
        if (!addInstances(d, instances_, stats)) return;
        const Look look = d.textured ? Look::Ground : Look::Lit;
        auto add = [&](Primitive kind, int at) {
            const GpuMesh& mesh = meshFor(kind);
            if (inView(instances_[static_cast<size_t>(at)], mesh, stats))
                addBatch(batches, mesh, look, at, 1);
        };
        if (d.kind != Primitive::Model) {
            add(d.kind, from);
            return;
        }
        const SimpleModel* model = SimpleModels::find(d.model);
        for (size_t p = 0; p < model->parts.size(); ++p)
            add(model->parts[p].shape, from + static_cast<int>(p));
    };
    for (const MeshDraw& d : frame.meshes)
        if (!d.inFront && d.colour.a < 1) addInOrder(d, seeThrough_);
    for (const MeshDraw& d : frame.meshes)
        if (d.inFront && d.colour.a >= 1) addInOrder(d, frontOpaque_);
    for (const MeshDraw& d : frame.meshes)
        if (d.inFront && d.colour.a < 1) addInOrder(d, frontSeeThrough_);

    // Blob shadows lie just above the ground. One right under the camera is hardly seen and
    // would cover half the view; it fades in with distance.
    {
        const int from = first();
        for (const BlobShadow& s : frame.shadows) {
            Vec3 flat{s.position.x - cam.position.x, 0, s.position.z - cam.position.z};
            float near = std::clamp((flat.length() - 2.0f) / 2.0f, 0.0f, 1.0f);
            if (s.radius <= 0 || near <= 0) continue;
            float diameter = s.radius * 2;
            Instance& i = instances_.emplace_back();
            fill(i.rows, i.normals,
                 Mat4::placement(s.position + Vec3{0, 0.03f, 0}, {}, {diameter, 1, diameter}));
            i.colour[0] = i.colour[1] = i.colour[2] = 0;
            i.colour[3] = std::clamp(s.strength, 0.0f, 1.0f) * near;
            i.unlit = 1;
            if (!inView(i, disc_, stats)) instances_.pop_back();
        }
        addBatch(shadows_, disc_, Look::Blob, from, count(static_cast<size_t>(from)));
    }

    // Bars face the camera, so they share its rotation. They keep one size on screen: a metre
    // at distance d spans height / (2 d tan(fov / 2)) pixels. The backing is a little larger
    // than the bar, a dark frame around it.
    {
        const int from = first();
        Vec3 right = facing.right(), toCamera = -facing.forward();
        const float pixelScale = static_cast<float>(height) / 720.0f;
        auto addQuad = [&](const Mat4& placement, const Colour& c) {
            place(instances_.emplace_back(), placement, c, true);
        };
        for (const HealthBar& b : frame.bars) {
            float along = dot(b.position - cam.position, facing.forward());
            if (distance(b.position, cam.position) < b.hiddenWithin || along <= cam.nearPlane)
                continue;
            float metresPerPixel = 2 * along * spreadY / static_cast<float>(height) * pixelScale;
            float w = b.width * metresPerPixel, h = b.height * metresPerPixel;
            float filled = std::clamp(b.fill, 0.0f, 1.0f);
            float frameWidth = h * 0.25f;
            addQuad(
                Mat4::placement(b.position, facing, {w + 2 * frameWidth, h + 2 * frameWidth, 1}),
                b.backColour);
            // The backing holds the filled part: when it is out of view, so is the bar.
            if (!inView(instances_.back(), quad_, stats)) {
                instances_.pop_back();
                continue;
            }
            if (filled > 0) {
                Vec3 centre =
                    b.position + right * (-(1 - filled) * w * 0.5f) + toCamera * (0.002f * along);
                addQuad(Mat4::placement(centre, facing, {w * filled, h, 1}), b.fillColour);
            }
            ++stats.barsDrawn;
        }
        addBatch(bars_, quad_, Look::Lit, from, count(static_cast<size_t>(from)));
    }

    // One upload for the frame; the buffer grows when a frame needs more than any before.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                       GL_STREAM_DRAW);
    }
    if (!instances_.empty())
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0,
                          static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                          instances_.data());

    Vec3 light = frame.light.direction.normalized();
    if (light.length() == 0) light = {0, -1, 0};
    const Colour& lc = frame.light.colour;
    float li = frame.light.intensity;
    const float fogScale =
        frame.fog.enabled ? 1.0f / std::max(frame.fog.end - frame.fog.start, 0.001f) : 0.0f;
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
        gl_.Uniform1f(p.uFogScale, fogScale);
    }
    gl_.UseProgram(blobProgram_);
    gl_.UniformMatrix4fv(uBlobViewProj_, 1, GL_FALSE, viewProj.m);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, groundTexture_);

    gl_.Viewport(0, 0, width, height);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Meshes wind outward by the right-hand rule, which in our left-handed world turns
    // clockwise on screen when a face looks at the camera.
    gl_.FrontFace(GL_CW);
    gl_.Disable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The weapon in view lies on top of everything the world draws: it keeps the nearest slice
    // of the depth range to itself, so nothing in the world cuts into it however close, and
    // draws first, so the world spares the pixels it covers.
    constexpr double kFrontDepth = 0.01;
    gl_.DepthRange(0, kFrontDepth);
    drawBatches(frontOpaque_);
    gl_.DepthRange(kFrontDepth, 1);
    drawBatches(opaque_);

    gl_.Disable(GL_CULL_FACE);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    drawSky(frame, facing, spreadY);

    // Shadows blend over the ground without writing depth, so they never hide each other or
    // what stands on them.
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_BLEND);
    drawBatches(shadows_);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    drawBatches(seeThrough_);
    // Bars need no back-face culling.
    gl_.Disable(GL_CULL_FACE);
    drawBatches(bars_);
    gl_.DepthRange(0, kFrontDepth);
    gl_.Enable(GL_CULL_FACE);
    drawBatches(frontSeeThrough_);
    gl_.DepthRange(0, 1);

    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    // A full-screen ad covers the view and what the screen shows over it.
    const bool covered = std::any_of(frame.overlays.begin(), frame.overlays.end(),
                                     [](const AdOverlay& ad) { return ad.kind != AdKind::Banner; });
    if (!covered) drawScreenEffects(frame.effects);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl_.UseProgram(0);
    gl_.Disable(GL_BLEND);
    return stats;
}

}  // namespace eng::windowed
