/*
 * Describes what a renderer draws and measures it as half extents, straight from `size` for the
 * basic solids and through the parts for a model. Models are looked up by name when asked about,
 * so `ofModel` accepts an unknown name; it shows later as false from `resolvable` and zero from
 * `halfExtents`.
 */
#include "platform/scene/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ModelLibrary.h"

namespace platform {

MeshRenderer MeshRenderer::ofModel(std::string modelName, Color tint) {
    MeshRenderer r;
    r.primitive = Primitive::Model;
    r.model = std::move(modelName);
    r.color = tint;
    return r;
}

bool MeshRenderer::resolvable() const {
    return primitive != Primitive::Model || ModelLibrary::find(model) != nullptr;
}

Vec3 MeshRenderer::solidHalfExtents(Primitive kind, Vec3 size) {
    switch (kind) {
        case Primitive::Box:
        case Primitive::Wedge:
            return size * 0.5f;
        case Primitive::Cylinder:
            // The width in x serves for z too: size (2, 5, 9) gives (1, 2.5, 1).
            return Vec3{size.x, size.y, size.x} * 0.5f;
        case Primitive::Sphere:
            return Vec3{size.x, size.x, size.x} * 0.5f;
        case Primitive::Model:
            break;
    }
    return {};
}

Vec3 MeshRenderer::halfExtents() const {
    if (primitive != Primitive::Model) return solidHalfExtents(primitive, size);
    const ModelLibrary::Model* m = ModelLibrary::find(model);
    if (!m) return {};
    Vec3 half{};
    for (const ModelLibrary::Part& p : *m) {
        // A part's box, turned, bounds its solid; the model's box is about its origin.
        Vec3 h = solidHalfExtents(p.primitive, p.size);
        Quat q = Quat::euler(p.euler);
        Vec3 ax = q * Vec3{h.x, 0, 0}, ay = q * Vec3{0, h.y, 0}, az = q * Vec3{0, 0, h.z};
        for (int i = 0; i < 3; ++i) {
            // Adding the absolute shares of the three turned half axes gives the reach along one
            // model axis. A part with half extents (2, 1, 1) turned 90 degrees about y reaches 1
            // in x and 2 in z.
            float reach = std::fabs(ax[i]) + std::fabs(ay[i]) + std::fabs(az[i]);
            // The box is symmetric about the origin, so the farther side decides: a part centred
            // at x -3 with reach 1 makes the half extent 4 both ways.
            half[i] = std::max(half[i], std::fabs(p.center[i]) + reach);
        }
    }
    return half;
}

const char* MeshRenderer::primitiveName(Primitive kind) {
    switch (kind) {
        case Primitive::Box:
            return "Box";
        case Primitive::Cylinder:
            return "Cylinder";
        case Primitive::Sphere:
            return "Sphere";
        case Primitive::Wedge:
            return "Wedge";
        case Primitive::Model:
            return "Model";
    }
    return "?";
}

}  // namespace platform
