#include "platform/scene/CullVolume.h"

#include "platform/core/GameObject.h"

namespace platform {

namespace {
uint64_t gVersion = 0;
}

uint64_t CullVolume::version() {
    return gVersion;
}

void CullVolume::setBox(Vec3 center, Vec3 size) {
    center_ = center;
    size_ = size;
    ++gVersion;
}

void CullVolume::OnEnable() {
    inEffect_ = true;
    gameObject().addPoseWatcher(1);
    ++gVersion;
}

void CullVolume::OnDisable() {
    inEffect_ = false;
    gameObject().addPoseWatcher(-1);
    ++gVersion;
}

}  // namespace platform
