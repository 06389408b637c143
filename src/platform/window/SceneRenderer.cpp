/*
 * Draws a SceneFrame in a fixed order: opaque solids, the sky where they leave the view open,
 * shadow discs, then see-through solids. init() has to succeed first, as it builds the programs,
 * the meshes and the buffers the rest relies on. draw() packs all instances of the frame into one
 * buffer, and drawRuns() then draws stretches of it, so the order of packing and the
 * first-instance numbers must agree. With the sky left out, the target's alpha holds coverage, and
 * composite() later fills what is uncovered with sky. The lighting numbers, the attribute
 * locations and the float offsets each appear in two places that have to change together.
 */
#include "platform/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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

// Fog runs from 0 at uFog.x to 1 at uFog.y and is squared for lit solids, so it sets in gently: at
// distance 205, halfway between 90 and 320, a solid takes a quarter of the fog colour. Unlit
// shadow discs keep their colour and lose alpha instead, since tinting them would paint pale discs
// on the ground.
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

// Makes one triangle from the vertex number alone: (-1,-1), (3,-1) and (-1,3), which covers the
// whole view with no seam. Its depth lies just inside the far plane, so the depth test drops it
// wherever a solid has been drawn but passes it over a cleared background.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The sky's colour in a direction of the view, from the pixel's place in it (-1 to 1 each way).
const char* kSkyColour = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uLight;
vec3 skyColour(vec2 ndc) {
    vec3 dir = normalize(uForward + ndc.x * uTan.x * uRight + ndc.y * uTan.y * uUp);
    float up = dir.y;
    // Below the horizon lies open land, so the world does not end where the course does.
    vec3 land = vec3(0.36, 0.48, 0.32);
    vec3 rgb = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, land, clamp(-up * 9.0, 0.0, 1.0));
    float glow = pow(max(dot(dir, -uLight), 0.0), 64.0);
    return rgb + vec3(1.0, 0.95, 0.8) * glow * 0.5;
}
)";

// Has no skyColour() of its own: init() puts kSkyColour in front of this text before building it.
const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
void main() {
    fragColor = vec4(skyColour(vNdc), 1.0);
}
)";

// The view's samples averaged, over the sky. The view was drawn into a target cleared to no
// colour and no coverage with its colours premultiplied by their coverage (see draw), so
// what its samples leave uncovered is the sky's. The pass is a grid over the view with the
// sky's colour worked out at its corners: the sky changes slowly across the screen, and a
// software renderer shades every pixel of this pass, where the sky drawn behind the solids
// is shaded only where they leave it open.
const char* kCompositeVertex = R"(
layout(location = 0) in vec2 aNdc;
out vec3 vSky;
void main() {
    vSky = skyColour(aNdc);
    gl_Position = vec4(aNdc, 0.0, 1.0);
}
)";

// SAMPLES is defined by composite() ahead of this text. texelFetch takes whole pixel coordinates
// of the target, so the view's texture and the framebuffer must line up pixel for pixel. The
// average is already premultiplied, so only the sky is weighted: with one of four samples covered
// by opaque red, the view is (0.25, 0, 0, 0.25) and the sky adds 0.75 of its colour.
const char* kCompositeFragment = R"(
in vec3 vSky;
uniform sampler2DMS uView;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) sum += texelFetch(uView, p, i);
    vec4 view = sum / float(SAMPLES);
    fragColor = vec4(view.rgb + vSky * (1.0 - view.a), 1.0);
}
)";

// The grid's cells across and up the view: the fewer, the cheaper the pass (each cell's edges
// cost the rasteriser), the more, the closer to the sky worked out per pixel (at this size
// within 4 of 255 where the land meets the horizon, where the colour bends most).
constexpr int kSkyColumns = 6, kSkyRows = 96;

// The grid's corners in the view (-1 to 1 each way), and its cells as two triangles each.
std::vector<float> skyGridCorners() {
    // Row by row from the bottom, left to right within a row, the order skyGridTriangles() numbers
    // them in. There are 97 rows of 7 corners, 679 in all, because the edges on both ends count.
    std::vector<float> v;
    for (int r = 0; r <= kSkyRows; ++r)
        for (int c = 0; c <= kSkyColumns; ++c)
            v.insert(v.end(), {-1.0f + 2.0f * static_cast<float>(c) / kSkyColumns,
                               -1.0f + 2.0f * static_cast<float>(r) / kSkyRows});
    return v;
}

std::vector<uint16_t> skyGridTriangles() {
    std::vector<uint16_t> t;
    // The number of a corner in skyGridCorners(). The largest is 96 * 7 + 6 = 678, well within 16
    // bits; a grid of more than 65536 corners would wrap here and need wider indices in
    // composite() too.
    auto at = [](int r, int c) { return static_cast<uint16_t>(r * (kSkyColumns + 1) + c); };
    // Both triangles of a cell share the diagonal from its lower left to its upper right corner.
    // The first cell gives 0, 1, 8 and 0, 8, 7, counterclockwise on screen.
    for (int r = 0; r < kSkyRows; ++r)
        for (int c = 0; c < kSkyColumns; ++c)
            t.insert(t.end(),
                     {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r, c), at(r + 1, c + 1), at(r + 1, c)});
    return t;
}

// Appends one instance as 16 floats of model matrix, 9 of normal matrix and 4 of colour. That
// makes the 29 of kInstanceFloats, and drawRuns() reads them back at offsets 0, 16 and 25, so a
// change of layout has to be made in all three places.
void put(std::vector<float>& out, const DrawInstance& d) {
    out.insert(out.end(), d.model.m.begin(), d.model.m.end());
    std::array<float, 9> n = d.model.normalMatrix();
    out.insert(out.end(), n.begin(), n.end());
    out.insert(out.end(), {d.color.r, d.color.g, d.color.b, d.color.a});
}

}  // namespace

// The GL context must still be current here once init() has run. Names that are still 0 were not
// created and are skipped, which covers an init() that stopped early and the grid that exists on
// desktop GL only.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (instances_) glDeleteBuffers(1, &instances_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (gridVbo_) glDeleteBuffers(1, &gridVbo_);
    if (gridIbo_) glDeleteBuffers(1, &gridIbo_);
    if (gridVao_) glDeleteVertexArrays(1, &gridVao_);
}

// Moves each channel 45% of the way to white, so it stays within 0 to 1 for a background in that
// range: (0.55, 0.75, 0.95) becomes about (0.75, 0.86, 0.97).
Color SceneRenderer::horizonColor(Color bg) {
    return {bg.r + (1 - bg.r) * 0.45f, bg.g + (1 - bg.g) * 0.45f, bg.b + (1 - bg.b) * 0.45f, 1};
}

// Darkens red most and green less, which deepens the blue overhead. Blue is raised slightly and so
// needs the cap at 1.
Color SceneRenderer::zenithColor(Color bg) {
    return {bg.r * 0.55f, bg.g * 0.72f, std::min(1.0f, bg.b * 1.02f), 1};
}

// Repeats the sum in kSolidVertex, so the numbers must be changed in both. A face looking straight
// up gets 0.28 + 0.20 + 0.55 * 0.84, about 0.94 of its colour; one looking straight down gets only
// the 0.28.
Color SceneRenderer::lit(Color base, Vec3 normal) {
    Vec3 n = normal.normalized();
    float sun = std::max(Vec3::dot(n, -kLightTravel.normalized()), 0.0f);
    float sky = 0.5f + 0.5f * n.y;
    float k = 0.28f + 0.20f * sky + 0.55f * sun;
    return {base.r * k, base.g * k, base.b * k, base.a};
}

// The numbers are positions in meshes_, so they must follow the order in which init() lists the
// solids. Model has no solid of its own, and draw() uses that value to mark its shadow discs.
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
    if (!sky_.build("sky", kSkyVertex, (std::string(kSkyColour) + kSkyFragment).c_str())) return false;
    // Looked up once, since draw() sets these each frame.
    uViewProj_ = solids_.uniform("uViewProj");
    uEye_ = solids_.uniform("uEye");
    uLight_ = solids_.uniform("uLight");
    uFogColor_ = solids_.uniform("uFogColor");
    uFog_ = solids_.uniform("uFog");
    uUnlit_ = solids_.uniform("uUnlit");

    glGenBuffers(1, &instances_);
    // In the order meshIndex() counts on.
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
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        // The normal comes right after the position in MeshVertex, so its offset is the size of
        // one Vec3.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(sizeof(Vec3)));
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // Locations 2 to 9 are the instance's matrices and colour. A divisor of 1 moves them on
        // once per instance instead of once per vertex. Their pointers are not set here because
        // they depend on where a run starts; drawRuns() sets them before each draw call.
        for (GLuint a = 2; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        m.vertices = static_cast<GLsizei>(v.size());
    }
    glBindVertexArray(0);
    // Holds no attributes: the sky triangle comes from gl_VertexID, but a core profile still wants
    // a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);
    // Only composite() draws the grid, and it does so on desktop GL alone.
    if (glIsDesktop()) {
        const std::vector<float> corners = skyGridCorners();
        const std::vector<uint16_t> triangles = skyGridTriangles();
        glGenVertexArrays(1, &gridVao_);
        glGenBuffers(1, &gridVbo_);
        glGenBuffers(1, &gridIbo_);
        glBindVertexArray(gridVao_);
        glBindBuffer(GL_ARRAY_BUFFER, gridVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        // The vertex array remembers its element buffer, so this binding has to happen while
        // gridVao_ is bound; composite() then binds the vertex array only.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint16_t)),
                     triangles.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gridIndices_ = static_cast<GLsizei>(triangles.size());
    }
    return glCheck("setting up the scene renderer");
}

void SceneRenderer::uploadInstances(const std::vector<DrawInstance>& opaque,
                                    const std::vector<DrawInstance>& transparent,
                                    const std::vector<DrawInstance>& shadows) {
    // Emptied but not freed, so later frames reuse the memory.
    staging_.clear();
    size_t count = opaque.size() + transparent.size() + shadows.size();
    staging_.reserve(count * kInstanceFloats);
    // The lists go in as opaque, shadows, transparent, which is not the order of the parameters.
    // draw() works out where each list starts from this order: with 10 opaque solids and 2 shadows
    // of 3 discs each, the see-through ones start at instance 16.
    for (const auto* list : {&opaque, &shadows, &transparent})
        for (const DrawInstance& d : *list) put(staging_, d);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Grows to twice what is needed, at least 1024 instances, and does not shrink, so a slowly
    // growing scene does not reallocate each frame: 600 instances make room for 1200. Old contents
    // may be dropped, as the whole frame is written next.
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
    // The list is not sorted by solid, which keeps see-through ones far to near. Box, Box, Sphere,
    // Box therefore takes three draw calls.
    size_t i = 0;
    while (i < list.size()) {
        size_t j = i + 1;
        while (j < list.size() && list[j].primitive == list[i].primitive) ++j;
        const Mesh& mesh = meshes_[static_cast<size_t>(meshIndex(list[i].primitive))];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        // The byte offset of a field in the run's first instance. GLES 3.0 has no draw call that
        // starts at a given instance, so the pointers are moved instead: for firstInstance 10, i 2
        // and the normal matrix at 16, (12 * 29 + 16) * 4 = 1456.
        auto at = [&](size_t floatOffset) {
            return reinterpret_cast<const void*>(((firstInstance + i) * kInstanceFloats + floatOffset) *
                                                 sizeof(float));
        };
        // A matrix attribute is passed column by column, as four vec4 for the model and three vec3
        // for the normals.
        for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(25));
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(j - i));
        i = j;
    }
}

// Sets the uniforms skyColour() reads and leaves the program in use. It serves both sky_ and
// composite_, so the sky looks the same whichever way it is drawn.
void SceneRenderer::useSky(const GlProgram& program, const SceneFrame& frame, float aspect) {
    const CameraView& cam = frame.camera;
    // Half the view's height at distance 1: the field of view is vertical, so 60 degrees gives tan
    // 30, about 0.58, and the width follows from the aspect.
    float tanY = std::tan(cam.fieldOfView * platform::Mathf::Deg2Rad * 0.5f);
    Vec3 r = cam.rotation * Vec3::right(), u = cam.rotation * Vec3::up(), f = cam.rotation * Vec3::forward();
    Color h = horizonColor(cam.background), z = zenithColor(cam.background);
    Vec3 light = kLightTravel.normalized();
    program.use();
    glUniform3f(program.uniform("uRight"), r.x, r.y, r.z);
    glUniform3f(program.uniform("uUp"), u.x, u.y, u.z);
    glUniform3f(program.uniform("uForward"), f.x, f.y, f.z);
    glUniform2f(program.uniform("uTan"), tanY * aspect, tanY);
    glUniform3f(program.uniform("uHorizon"), h.r, h.g, h.b);
    glUniform3f(program.uniform("uZenith"), z.r, z.g, z.b);
    glUniform3f(program.uniform("uLight"), light.x, light.y, light.z);
}

void SceneRenderer::drawSky(const SceneFrame& frame, float aspect) {
    useSky(sky_, frame, aspect);
    // Drawn after the opaque solids, behind them: only the pixels they leave open are shaded.
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL compares the triangle's fixed depth with the solids already drawn, so they must have
    // written theirs first.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool SceneRenderer::composite(const SceneFrame& frame, int width, int height, GLuint viewSamples,
                              int samples) {
#ifdef __EMSCRIPTEN__
    (void)frame, (void)width, (void)height, (void)viewSamples, (void)samples;
    return false;  // WebGL2 has no multisampled textures
#else
    if (!glIsDesktop() || samples < 1) return false;
    // The count is stored before building, so a program that fails is not built again each frame
    // for the same count.
    if (compositeSamples_ != samples) {
        // One program per sample count, so the shader's loop has a fixed length.
        compositeSamples_ = samples;
        const std::string define = "#define SAMPLES " + std::to_string(samples) + "\n";
        compositeBuilt_ =
            composite_.build("view over sky", (kSkyColour + std::string(kCompositeVertex)).c_str(),
                             (define + kCompositeFragment).c_str());
    }
    if (!compositeBuilt_) return false;
    // An empty view has nothing to draw and is no failure; returning here also avoids dividing by
    // zero below.
    if (width <= 0 || height <= 0) return true;
    useSky(composite_, frame, static_cast<float>(width) / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, viewSamples);
    glUniform1i(composite_.uniform("uView"), 0);
    glDisable(GL_DEPTH_TEST);
    // The shader has already mixed view and sky, so its result must replace what is there.
    glDisable(GL_BLEND);
    glBindVertexArray(gridVao_);
    // The cells are counterclockwise, while draw() makes clockwise the front, so face culling has
    // to be off here; draw() ends with it off.
    glDrawElements(GL_TRIANGLES, gridIndices_, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    // Errors are looked for after the first pass only. One found then turns the pass off until
    // another sample count builds the program anew.
    if (!compositeChecked_) {
        compositeChecked_ = true;
        if (!glCheck("putting the view over the sky")) compositeBuilt_ = false;
    }
    return compositeBuilt_;
#endif
}

void SceneRenderer::draw(const SceneFrame& frame, int width, int height, bool withSky) {
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const CameraView& cam = frame.camera;
    glDisable(GL_BLEND);

    // Shadows: three stacked discs each, darkest in the middle.
    shadowDiscs_.clear();
    for (const BlobShadow& s : frame.shadows)
        for (float k : {1.0f, 0.72f, 0.45f}) {
            DrawInstance d;
            // The disc has diameter 1, so the scale is the diameter: radius 1.5 at k 0.72 gives
            // 2.16.
            float r = 2 * s.radius * k;
            d.model = Mat4::translation(s.center + Vec3{0, 0.004f * k, 0}) * Mat4::scale({r, 1, r});
            // Alphas add up where the discs overlap. At full strength the outer ring covers 0.17,
            // the next 1 - 0.83² = 0.31 and the middle 1 - 0.83³ = 0.43.
            d.color = {0.05f, 0.06f, 0.08f, 0.17f * s.strength};
            d.primitive = Primitive::Model;  // drawn with the disc mesh
            shadowDiscs_.push_back(d);
        }
    // One upload serves the three drawRuns() calls below, so it has to come before them.
    uploadInstances(frame.opaque, frame.transparent, shadowDiscs_);

    // The far plane stops at the fog's end, where solids have fully taken the horizon's colour: a
    // farClip of 1000 becomes 320. The shorter range also leaves more depth precision.
    Mat4 viewProj =
        Mat4::perspective(cam.fieldOfView, aspect, cam.nearClip, std::min(cam.farClip, Fog::kEnd)) *
        Mat4::view(cam.position, cam.rotation);
    // The sky uses the same colour at its horizon, so distant solids melt into it without an edge.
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
    // Outward faces reach the screen clockwise in this view, the reverse of GL's default, so
    // without this line the insides would be drawn.
    glFrontFace(GL_CW);
    drawRuns(frame.opaque, 0);
    if (withSky) {
        // The sky triangle is counterclockwise and would be culled as a back face.
        glDisable(GL_CULL_FACE);
        drawSky(frame, aspect);
        glEnable(GL_CULL_FACE);
        // drawSky() left its own program in use, and the uniforms set below belong to this one.
        solids_.use();
    }

    // Colour blends over what lies behind; coverage adds up (a + behind * (1 - a)), so a
    // target cleared to no coverage holds each colour premultiplied by its coverage.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by solids in front of them but write no depth, so they
    // do not cut away what is blended after them.
    glDepthMask(GL_FALSE);
    if (!shadowDiscs_.empty()) {
        glUniform1f(uUnlit_, 1);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the discs towards the viewer in depth, so they do not flicker against the ground
        // they lie on.
        glPolygonOffset(-1, -4);
        drawRuns(shadowDiscs_, frame.opaque.size());
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The see-through solids that follow are lit and fogged like the opaque ones.
        glUniform1f(uUnlit_, 0);
    }
    drawRuns(frame.transparent, frame.opaque.size() + shadowDiscs_.size());
    // The depth mask also governs clearing, so left off it would keep the next clear from
    // resetting the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace platform::window
