#pragma once
// A tagged root box spanning [lo, hi] for test courses: surfaces, markers and trigger volumes.
#include <string>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"

namespace testing_support {

inline platform::GameObject& makeVolume(platform::World& world, const std::string& tag, platform::Vec3 lo,
                                        platform::Vec3 hi, bool trigger) {
    platform::GameObject& o = world.createObject(tag + "Volume");
    o.tag = tag;
    o.transform().setPosition((lo + hi) * 0.5f);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.size = hi - lo;
    box.isTrigger = trigger;
    return o;
}

}  // namespace testing_support
