#pragma once
// Draws a SceneFrame with OpenGL: the opaque solids, a sky gradient behind them, then blob
// shadows and see-through solids, flat-shaded under one directional light and faded into
// distance fog that takes the horizon's colour. Drawn into a multisampled texture, the view
// can leave its sky out; composite() then averages its samples over the sky.
//
// Each unit solid lives in one vertex buffer; the frame's solids are drawn instanced, with
// each instance's model matrix, normal matrix and colour in a per-frame instance buffer, so a
// frame costs a handful of draw calls whatever the scene holds. Only GL calls that GLES 3.0
// also has are used.
#include "platform/window/Gl.h"

#include <array>
#include <vector>

#include "platform/window/GlProgram.h"
#include "platform/window/SceneFrame.h"

namespace platform::window {

class SceneRenderer {
  public:
    // Where the light comes from: it travels along this direction (down, ahead, to the right).
    static constexpr platform::Vec3 kLightTravel{0.35f, -1.0f, 0.55f};

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. False (with an error line) when the shaders fail.
    bool init();
    // Draws into the current viewport of the given size in pixels; `withSky` false leaves the
    // sky out, for a target that composite() puts over it.
    void draw(const SceneFrame& frame, int viewportWidth, int viewportHeight, bool withSky = true);
    // Into the current framebuffer's viewport of the given size: the view drawn without its sky
    // into a multisampled texture of `samples` samples (cleared to no colour and no coverage,
    // the window's size), its samples averaged over the sky. False, having drawn nothing,
    // where it cannot be (not desktop GL, or its shaders fail: one error line).
    bool composite(const SceneFrame& frame, int viewportWidth, int viewportHeight, GLuint viewSamples,
                   int samples);

    // A colour as the solids' shader lights it on a face with the given outward normal, before
    // fog (the shader and this agree; tests read screenshots with it).
    static platform::Color lit(platform::Color base, platform::Vec3 normal);
    // Sky colours for a camera background: the horizon (also the fog) and the zenith.
    static platform::Color horizonColor(platform::Color background);
    static platform::Color zenithColor(platform::Color background);

  private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei vertices = 0;
    };
    static constexpr int kMeshCount = 5;  // Box, Cylinder, Sphere, Wedge, Disc
    static constexpr int kInstanceFloats = 29;

    void uploadInstances(const std::vector<DrawInstance>& opaque,
                         const std::vector<DrawInstance>& transparent,
                         const std::vector<DrawInstance>& shadows);
    void drawRuns(const std::vector<DrawInstance>& list, size_t firstInstance);
    void drawSky(const SceneFrame& frame, float aspect);
    static void useSky(const GlProgram& program, const SceneFrame& frame, float aspect);
    static int meshIndex(platform::MeshRenderer::Primitive kind);

    GlProgram solids_;
    GlProgram sky_;
    GlProgram composite_;
    std::array<Mesh, kMeshCount> meshes_{};
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint skyVao_ = 0;
    GLuint gridVao_ = 0, gridVbo_ = 0, gridIbo_ = 0;
    GLsizei gridIndices_ = 0;
    int compositeSamples_ = 0;
    bool compositeBuilt_ = false;
    bool compositeChecked_ = false;
    std::vector<float> staging_;
    std::vector<DrawInstance> shadowDiscs_;
    GLint uViewProj_ = -1, uEye_ = -1, uLight_ = -1, uFogColor_ = -1, uFog_ = -1, uUnlit_ = -1;
};

}  // namespace platform::window
