#pragma once
// Draws a SceneFrame with OpenGL: a sky gradient, then the opaque solids, blob shadows and
// see-through solids, flat-shaded under one directional light and faded into distance fog
// that takes the horizon's colour.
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
    // Draws into the current viewport of the given size in pixels.
    void draw(const SceneFrame& frame, int viewportWidth, int viewportHeight);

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
    static int meshIndex(platform::MeshRenderer::Primitive kind);

    GlProgram solids_;
    GlProgram sky_;
    std::array<Mesh, kMeshCount> meshes_{};
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint skyVao_ = 0;
    std::vector<float> staging_;
    std::vector<DrawInstance> shadowDiscs_;
    GLint uViewProj_ = -1, uEye_ = -1, uLight_ = -1, uFogColor_ = -1, uFog_ = -1, uUnlit_ = -1;
};

}  // namespace platform::window
