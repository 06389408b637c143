/*
 * Fits a box around the meshes of a subtree and records changes to volumes. `fit` walks the tree
 * recursively, carrying each object's pose relative to the fitted one, and hands the result to
 * `setBox`. Setting a box, enabling and disabling all raise one counter shared by every volume, so
 * a changed `version` tells that some volume changed, not which.
 */
#include "platform/scene/CullVolume.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/scene/MeshRenderer.h"

namespace platform {

namespace {

uint64_t gVersion = 0;

// A pose in the fitted object's space: position, rotation and scale as Transform chains them.
struct Pose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};

// Grows lo..hi by the corners of every mesh at and below `o`, which stands at `at`.
void grow(const GameObject& o, const Pose& at, Vec3& lo, Vec3& hi, bool& any) {
    for (const MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
        const Vec3 h = r->halfExtents();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` pick the signs: 5 (binary 101) gives +x, -y, +z.
            const Vec3 local =
                r->center + Vec3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            const Vec3 p = at.position + at.rotation * Vec3::scale(at.scale, local);
            // The first corner replaces the zeros in lo and hi; otherwise the box would always
            // stretch to the origin.
            lo = any ? Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
            hi = any ? Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
            any = true;
        }
    }
    for (int i = 0; i < o.childCount(); ++i) {
        const Transform& t = o.child(i)->transform();
        const Pose below{.position = at.position + at.rotation * Vec3::scale(at.scale, t.localPosition()),
                         .rotation = at.rotation * t.localRotation(),
                         .scale = Vec3::scale(at.scale, t.localScale())};
        grow(*o.child(i), below, lo, hi, any);
    }
}

}  // namespace

CullVolume* CullVolume::fit(GameObject& o, float margin) {
    Vec3 lo{}, hi{};
    bool any = false;
    // Starting from the identity pose leaves out the object's own transform, which keeps the box
    // in its local space.
    grow(o, Pose{}, lo, hi, any);
    if (!any) return nullptr;
    auto& volume = o.AddComponent<CullVolume>();
    // The margin is doubled because `size` spans both sides: a width of 4 with margin 0.5 becomes
    // 5.
    volume.setBox((lo + hi) * 0.5f, hi - lo + Vec3{margin, margin, margin} * 2.0f);
    return &volume;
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
