#pragma once
// Whether one point of the scene can be seen from another: the straight line between them
// tested against the opaque solids the window draws (every shown, enabled MeshRenderer whose
// colour is opaque: a primitive's box, sphere or cylinder, or each opaque part of a model at
// rest). Colliders play no part: this is what the player sees, not what the racers meet.
//
// Used to measure the chase camera's view of the player's racer. Boxes and cylinders are
// tested as their oriented boxes, spheres exactly; moving parts of models in their rest pose.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Vec.h"

namespace content {

struct SightBlocker {
    const platform::GameObject* object = nullptr;  // none: the line is clear
    float at = 0;                                  // where along the line, 0 (from) to 1 (to)
};

struct SightLine {
    // The nearest opaque drawn solid the line from `from` to `to` passes through (a solid
    // holding `from` counts, at 0), leaving out everything under `ignore` (the racer looked
    // at).
    static SightBlocker firstBlocker(const platform::World& world, platform::Vec3 from, platform::Vec3 to,
                                     const platform::GameObject* ignore = nullptr);
    static bool clear(const platform::World& world, platform::Vec3 from, platform::Vec3 to,
                      const platform::GameObject* ignore = nullptr) {
        return firstBlocker(world, from, to, ignore).object == nullptr;
    }
    // A name for reports: the blocker's object name and its parent's ("Crag in drill-4").
    static std::string describe(const SightBlocker& b);
};

}  // namespace content
