#pragma once
// What one frame of the 3-D view draws, gathered from the scene's visible components by
// SceneCollector and drawn by SceneRenderer: solids in world space, blob shadows and the
// camera to draw through.
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/window/Mat4.h"

namespace platform::window {

// One primitive solid: the unit solid (a unit cube, a cylinder of diameter and height 1
// standing on y, a sphere of diameter 1, a unit wedge) placed by `model`.
struct DrawInstance {
    Mat4 model;
    platform::Color color;
    platform::MeshRenderer::Primitive primitive = platform::MeshRenderer::Primitive::Box;
};

// A dark disc on the ground under a model that casts a shadow; `strength` (0..1) fades it with height.
struct BlobShadow {
    platform::Vec3 center;
    float radius = 1;
    float strength = 1;
};

struct CameraView {
    platform::Vec3 position{0, 10, -20};
    platform::Quat rotation{};
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    platform::Color background{0.55f, 0.75f, 0.95f, 1};
    bool fromScene = false;  // false: no camera in the scene, a default view is used
};

// Distance fog: solids fade into the horizon's colour from kStart and are gone at kEnd, so
// nothing beyond kEnd is drawn.
struct Fog {
    static constexpr float kStart = 90;
    static constexpr float kEnd = 320;
};

struct SceneFrame {
    CameraView camera;
    std::vector<DrawInstance> opaque;
    std::vector<DrawInstance> transparent;  // far to near
    std::vector<BlobShadow> shadows;
    int culled = 0;        // solids left out because the camera cannot see them
    int culledGroups = 0;  // subtrees left out whole (CullVolume)

    void clear() {
        opaque.clear();
        transparent.clear();
        shadows.clear();
        culled = 0;
        culledGroups = 0;
    }
    size_t solids() const { return opaque.size() + transparent.size(); }
};

}  // namespace platform::window
