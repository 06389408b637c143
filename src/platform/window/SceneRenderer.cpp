/*
 * Draws one frame in fixed passes: opaque solids, the sky behind them, then blended shadow discs
 * and see-through solids. Before the first pass, draw turns the shadows into disc instances and
 * packs all three lists into one instance buffer, so every pass is just a range of that buffer
 * with its own start index. The float layout written by put, the attribute offsets in drawRuns and
 * the shader locations must agree. init has to succeed once, with a GL context current, before
 * draw is called.
 */
#include "platform/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/window/PrimitiveMeshes.h"

namespace platform::window {

using platform::Color;
using platform::Vec3;
using Primitive = platform::MeshRenderer::Primitive;

namespace {

// Every solid's faces are flat (one normal per triangle), so the light is worked out per
// vertex, the same over the whole triangle (flat), and only the fog, which depends on the
// distance, per pixel.
const char* kSolidVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uLight;
uniform float uUnlit;
out vec3 vToEye;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float sun = max(dot(n, -uLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = aColor.rgb * (0.28 + 0.20 * sky + 0.55 * sun);
    vColor = vec4(mix(lit, aColor.rgb, uUnlit), aColor.a);
    vToEye = world.xyz - uEye;
    gl_Position = uViewProj * world;
}
)";

// Fog grows with the square of f: at distance 205, halfway from 90 to 320, f is 0.5 and a lit
// solid takes a quarter of the fog colour. With uUnlit at 1 the colour stays as it is and alpha
// fades instead, so a shadow disc vanishes rather than turning into a patch of horizon colour.
const char* kSolidFragment = R"(
in vec3 vToEye;
flat in vec4 vColor;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    float f = clamp((length(vToEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, f * f * (1.0 - uUnlit)), vColor.a * (1.0 - f * uUnlit));
}
)";

// Needs no vertex data: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole view. Depth 0.9999 is just inside the far plane, so it passes against a
// depth buffer cleared to 1 but loses to nearer solids.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Rebuilds the view ray of each pixel from the camera axes, with uTan as the half extents of the
// view at distance 1. Below the horizon the colour has fully turned to land once up reaches -1/9,
// about 6 degrees down.
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    float up = dir.y;
    // Below the horizon lies open land, so the world does not end where the course does.
    vec3 land = vec3(0.36, 0.48, 0.32);
    vec3 rgb = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, land, clamp(-up * 9.0, 0.0, 1.0));
    float glow = pow(max(dot(dir, -uLight), 0.0), 64.0);
    fragColor = vec4(rgb + vec3(1.0, 0.95, 0.8) * glow * 0.5, 1.0);
}
)";

// Appends 16 matrix, 9 normal-matrix and 4 colour floats, which together make kInstanceFloats
// (29). A change of order or size must be repeated in the offsets 0, 16 and 25 of drawRuns.
void put(std::vector<float>& out, const DrawInstance& d) {
    out.insert(out.end(), d.model.m.begin(), d.model.m.end());
    std::array<float, 9> n = d.model.normalMatrix();
    out.insert(out.end(), n.begin(), n.end());
    out.insert(out.end(), {d.color.r, d.color.g, d.color.b, d.color.a});
}

}  // namespace

// Non-zero names are deleted through GL, so the context that made them must still be current.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Moves each channel 45% of the way to white: 0.55 becomes 0.7525.
Color SceneRenderer::horizonColor(Color bg) {
    return {bg.r + (1 - bg.r) * 0.45f, bg.g + (1 - bg.g) * 0.45f, bg.b + (1 - bg.b) * 0.45f, 1};
}

Color SceneRenderer::zenithColor(Color bg) {
    return {bg.r * 0.55f, bg.g * 0.72f, std::min(1.0f, bg.b * 1.02f), 1};
}

// Repeats the formula and constants of kSolidVertex, so change both together. A face pointing
// straight up gets a factor of about 0.94, one pointing straight down only the base 0.28.
Color SceneRenderer::lit(Color base, Vec3 normal) {
    Vec3 n = normal.normalized();
    float sun = std::max(Vec3::dot(n, -kLightTravel.normalized()), 0.0f);
    float sky = 0.5f + 0.5f * n.y;
    float k = 0.28f + 0.20f * sky + 0.55f * sun;
    return {base.r * k, base.g * k, base.b * k, base.a};
}

// The numbers are positions in the mesh array that init fills, so both orders must match.
int SceneRenderer::meshIndex(Primitive kind) {
    switch (kind) {
        case Primitive::Box:
            return 0;
        case Primitive::Cylinder:
            return 1;
        case Primitive::Sphere:
            return 2;
        case Primitive::Wedge:
            return 3;
        case Primitive::Model:
            break;
    }
    return 4;  // the disc of a blob shadow
}

bool SceneRenderer::init() {
    if (!solids_.build("solids", kSolidVertex, kSolidFragment)) return false;
    if (!sky_.build("sky", kSkyVertex, kSkyFragment)) return false;
    uViewProj_ = solids_.uniform("uViewProj");
    uEye_ = solids_.uniform("uEye");
    uLight_ = solids_.uniform("uLight");
    uFogColor_ = solids_.uniform("uFogColor");
    uFog_ = solids_.uniform("uFog");
    uUnlit_ = solids_.uniform("uUnlit");

    glGenBuffers(1, &instances_);
    const std::vector<MeshVertex> data[kMeshCount] = {PrimitiveMeshes::box(), PrimitiveMeshes::cylinder(),
                                                      PrimitiveMeshes::sphere(), PrimitiveMeshes::wedge(),
                                                      PrimitiveMeshes::disc()};
    for (int i = 0; i < kMeshCount; ++i) {
        Mesh& m = meshes_[static_cast<size_t>(i)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        const std::vector<MeshVertex>& v = data[i];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The attribute pointer records the buffer bound at this moment, so the mesh's own buffer
        // has to be bound first.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(sizeof(Vec3)));
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // These attributes advance once per instance. Their pointers are left to drawRuns, because
        // the start in the buffer differs for each run.
        for (GLuint a = 2; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        m.vertices = static_cast<GLsizei>(v.size());
    }
    glBindVertexArray(0);
    // Holds no attributes, but a core profile context refuses to draw without a bound vertex
    // array.
    glGenVertexArrays(1, &skyVao_);
    return glCheck("setting up the scene renderer");
}

void SceneRenderer::uploadInstances(const std::vector<DrawInstance>& opaque,
                                    const std::vector<DrawInstance>& transparent,
                                    const std::vector<DrawInstance>& shadows) {
    staging_.clear();
    size_t count = opaque.size() + transparent.size() + shadows.size();
    staging_.reserve(count * kInstanceFloats);
    // The buffer order is opaque, shadows, transparent, unlike the parameter order; the start
    // indices that draw passes to drawRuns rely on it.
    for (const auto* list : {&opaque, &shadows, &transparent})
        for (const DrawInstance& d : *list) put(staging_, d);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Grows to twice the need, with a floor of 1024 instances, so that a slowly growing scene does
    // not reallocate each frame: 400 instances reserve 1024, 1500 reserve 3000. It never shrinks.
    if (count > instanceCapacity_) {
        instanceCapacity_ = std::max<size_t>(count * 2, 1024);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceFloats * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
                    staging_.data());
}

// Draws consecutive instances of the same solid with one call each.
void SceneRenderer::drawRuns(const std::vector<DrawInstance>& list, size_t firstInstance) {
    // Only neighbours are merged, so the list order survives, which the far to near sorting of
    // see-through solids needs. Box, Box, Sphere, Box takes three calls.
    size_t i = 0;
    while (i < list.size()) {
        size_t j = i + 1;
        while (j < list.size() && list[j].primitive == list[i].primitive) ++j;
        const Mesh& mesh = meshes_[static_cast<size_t>(meshIndex(list[i].primitive))];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        // GLES 3.0 has no base instance for draw calls, so the attribute pointers are moved to the
        // run's first instance instead. With firstInstance 10, i 2 and offset 16 this is (12 * 29
        // + 16) * 4 = byte 1456.
        auto at = [&](size_t floatOffset) {
            return reinterpret_cast<const void*>(((firstInstance + i) * kInstanceFloats + floatOffset) *
                                                 sizeof(float));
        };
        for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(25));
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(j - i));
        i = j;
    }
}

// Expects face culling to be off, and leaves its own program bound and depth writes disabled; draw
// puts these right afterwards.
void SceneRenderer::drawSky(const SceneFrame& frame, float aspect) {
    const CameraView& cam = frame.camera;
    // The field of view is vertical: 60 degrees give 0.577 here, and at 16:9 a horizontal extent
    // of 1.026.
    float tanY = std::tan(cam.fieldOfView * platform::Mathf::Deg2Rad * 0.5f);
    Vec3 r = cam.rotation * Vec3::right(), u = cam.rotation * Vec3::up(), f = cam.rotation * Vec3::forward();
    Color h = horizonColor(cam.background), z = zenithColor(cam.background);
    Vec3 light = kLightTravel.normalized();
    sky_.use();
    glUniform3f(sky_.uniform("uRight"), r.x, r.y, r.z);
    glUniform3f(sky_.uniform("uUp"), u.x, u.y, u.z);
    glUniform3f(sky_.uniform("uForward"), f.x, f.y, f.z);
    glUniform2f(sky_.uniform("uTan"), tanY * aspect, tanY);
    glUniform3f(sky_.uniform("uHorizon"), h.r, h.g, h.b);
    glUniform3f(sky_.uniform("uZenith"), z.r, z.g, z.b);
    glUniform3f(sky_.uniform("uLight"), light.x, light.y, light.z);
    // Drawn after the opaque solids, behind them: only the pixels they leave open are shaded.
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::draw(const SceneFrame& frame, int width, int height) {
    // An empty viewport would make the aspect ratio meaningless or divide by zero.
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const CameraView& cam = frame.camera;
    // The previous call ended with blending on, and the opaque pass must not inherit it.
    glDisable(GL_BLEND);

    // Shadows: three stacked discs each, darkest in the middle.
    shadowDiscs_.clear();
    for (const BlobShadow& s : frame.shadows)
        for (float k : {1.0f, 0.72f, 0.45f}) {
            DrawInstance d;
            // The discs overlap, so at full strength the three layers of alpha 0.17 cover the
            // middle by about 43%, the next ring by 31% and the rim by 17%.
            float r = 2 * s.radius * k;
            d.model = Mat4::translation(s.center + Vec3{0, 0.004f * k, 0}) * Mat4::scale({r, 1, r});
            d.color = {0.05f, 0.06f, 0.08f, 0.17f * s.strength};
            d.primitive = Primitive::Model;  // drawn with the disc mesh
            shadowDiscs_.push_back(d);
        }
    uploadInstances(frame.opaque, frame.transparent, shadowDiscs_);

    // Nothing past kEnd needs drawing: fog uses the straight distance, which is at least the
    // depth, so whatever a far plane at 320 cuts off is already fully fogged. A smaller farClip
    // still wins.
    Mat4 viewProj =
        Mat4::perspective(cam.fieldOfView, aspect, cam.nearClip, std::min(cam.farClip, Fog::kEnd)) *
        Mat4::view(cam.position, cam.rotation);
    Color fog = horizonColor(cam.background);
    Vec3 light = kLightTravel.normalized();
    solids_.use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
    glUniform3f(uEye_, cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(uLight_, light.x, light.y, light.z);
    glUniform3f(uFogColor_, fog.r, fog.g, fog.b);
    glUniform2f(uFog_, Fog::kStart, Fog::kEnd);
    glUniform1f(uUnlit_, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles face the viewer. A model matrix that mirrors would reverse this and show
    // the inside of its solid.
    glFrontFace(GL_CW);
    drawRuns(frame.opaque, 0);
    // The sky triangle is wound counter-clockwise and would be culled as a back face.
    glDisable(GL_CULL_FACE);
    drawSky(frame, aspect);
    glEnable(GL_CULL_FACE);
    solids_.use();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so overlapping
    // discs and see-through solids do not hide one another.
    glDepthMask(GL_FALSE);
    if (!shadowDiscs_.empty()) {
        glUniform1f(uUnlit_, 1);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the discs towards the eye in depth, so they do not flicker against the ground they
        // lie on.
        glPolygonOffset(-1, -4);
        drawRuns(shadowDiscs_, frame.opaque.size());
        glDisable(GL_POLYGON_OFFSET_FILL);
        glUniform1f(uUnlit_, 0);
    }
    // With 10 opaque solids and 2 shadows, which make 6 discs, the see-through ones start at
    // instance 16.
    drawRuns(frame.transparent, frame.opaque.size() + shadowDiscs_.size());
    // Clearing the depth buffer obeys this mask, so leaving it off would keep old depths into the
    // next frame.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace platform::window
