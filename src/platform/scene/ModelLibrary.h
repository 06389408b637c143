#pragma once
// Named models built in code from primitive parts (there are no model files): a car is a
// few boxes and four cylinders, a building a box with a wedge roof. Content code defines the
// models once at start-up; mesh renderers name them and the window draws their parts.
//
// A part is a primitive solid (never another model) placed in the model's space: centre,
// extents and Euler angles, with its own colour (tinted by the renderer's colour when drawn,
// unless `tinted` is off: parts such as tyres and glass keep their colour on every object). A part may
// move while drawn (PartMotion.h): it turns about `pivot`, a point in the model's space.
// Defining a name again replaces the model.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/PartMotion.h"

namespace platform {

class ModelLibrary {
  public:
    struct Part {
        MeshRenderer::Primitive primitive = MeshRenderer::Primitive::Box;
        Vec3 center{};
        Vec3 size{1, 1, 1};
        Vec3 euler{};
        Color color{1, 1, 1, 1};
        bool tinted = true;
        PartMotion motion = PartMotion::Rigid;
        Vec3 pivot{};
    };
    using Model = std::vector<Part>;

    static void define(std::string name, Model parts);
    // None for a name never defined.
    static const Model* find(std::string_view name);
    static std::vector<std::string> names();
    static void clear();
};

}  // namespace platform
