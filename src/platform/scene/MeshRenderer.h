#pragma once
// A visible mesh: a primitive solid or a named model built in code, in one flat colour.
//
// The solid sits at `center` in the object's local space with extents `size` (before the
// object's scale): a Box; a Cylinder standing along local y (diameter size.x, height size.y;
// size.z is taken equal to size.x); a Sphere (diameter size.x); a Wedge, a box whose top
// slopes down from full height at +z to nothing at −z (a ramp climbed along +z). A Model
// draws the parts that ModelLibrary holds under `model`, each in its own colour tinted by
// `color`.
// The enabled switch is "switch off the visible mesh": a disabled renderer, or one whose
// object is hidden, is not drawn. The window reads these every frame; headless runs ignore
// them.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class MeshRenderer : public Component {
  public:
    enum class Primitive { Box, Cylinder, Sphere, Wedge, Model };

    Primitive primitive = Primitive::Box;
    std::string model;  // for Primitive::Model
    Color color{1, 1, 1, 1};
    Vec3 size{1, 1, 1};
    Vec3 center{};
    // Drawn this much larger (about `center`) than the object's transform says, touching
    // nothing else: a quick pop on a body whose colliders must not change.
    float drawScale = 1;

    MeshRenderer() = default;
    MeshRenderer(Primitive kind, Vec3 extents, Color tint) : primitive(kind), color(tint), size(extents) {}
    // A renderer of a model from ModelLibrary.
    static MeshRenderer ofModel(std::string modelName, Color tint = {1, 1, 1, 1});

    // Drawn this frame: enabled and its object shown.
    bool visible() const { return isActiveAndEnabled(); }
    // Whether the renderer names a model that ModelLibrary knows (always true for primitives).
    bool resolvable() const;
    // Local-space half extents of the solid's bounding box (a model's parts included).
    Vec3 halfExtents() const;

    static const char* primitiveName(Primitive kind);
    // Half extents of a primitive solid of the given size (zero for Model).
    static Vec3 solidHalfExtents(Primitive kind, Vec3 size);
};

}  // namespace platform
