#include "platform/physics/WorldBox.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// Axis components closer than this to 0 or ±1 count as exact when deciding alignment.
constexpr float kAlignTolerance = 1e-6f;

bool isUnitOrZero(float v) {
    float a = std::fabs(v);
    return a < kAlignTolerance || std::fabs(a - 1.0f) < kAlignTolerance;
}
}  // namespace

Ray::Ray(Vec3 o, Vec3 unitDirection) : origin(o), direction(unitDirection) {
    for (int i = 0; i < 3; ++i) inverse[i] = unitDirection[i] != 0 ? 1.0f / unitDirection[i] : 0.0f;
}

WorldBox WorldBox::aligned(Bounds b) {
    WorldBox box;
    box.bounds_ = b;
    box.center_ = b.center();
    box.half_ = b.extents();
    return box;
}

WorldBox WorldBox::aligned(Vec3 center, Vec3 halfExtents) {
    WorldBox box;
    box.center_ = center;
    box.half_ = halfExtents;
    box.bounds_ = Bounds::fromCenter(center, halfExtents);
    return box;
}

WorldBox WorldBox::oriented(Vec3 center, Vec3 halfExtents, Quat rotation) {
    // Unturned (most of a course): the world axes exactly, as the general path finds them.
    if (rotation == Quat::identity()) return WorldBox::aligned(center, halfExtents);
    Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()};
    bool aligned = true;
    for (auto& a : axes)
        for (int i = 0; i < 3; ++i) aligned = aligned && isUnitOrZero(a[i]);
    if (aligned) {
        // Each world axis receives the half extent of the box axis that points along it.
        Vec3 h{};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                if (std::fabs(axes[k][i]) > 0.5f) h[i] = halfExtents[k];
        return WorldBox::aligned(center, h);
    }
    WorldBox box;
    box.aligned_ = false;
    box.center_ = center;
    box.half_ = halfExtents;
    Vec3 reach{};
    for (int k = 0; k < 3; ++k) {
        box.axis_[k] = axes[k];
        for (int i = 0; i < 3; ++i) reach[i] += std::fabs(axes[k][i]) * halfExtents[k];
    }
    // Widen the bounds by a hair so that rounding never leaves a corner of the box outside
    // them: the broadphase bins boxes by their bounds.
    for (int i = 0; i < 3; ++i) reach[i] += (reach[i] + std::fabs(center[i])) * 1e-6f + 1e-6f;
    box.bounds_ = Bounds::fromCenter(center, reach);
    return box;
}

bool WorldBox::raycastBounds(const Ray& ray, const Bounds& b, float maxDistance, float& distance) {
    float tNear = -kInf, tFar = kInf;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        if (ray.direction[i] == 0) {
            if (o < b.min[i] || o > b.max[i]) return false;
            continue;
        }
        float t0 = (b.min[i] - o) * ray.inverse[i];
        float t1 = (b.max[i] - o) * ray.inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) tNear = t0;
        if (t1 < tFar) tFar = t1;
    }
    if (tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear + 0.0f;  // an origin on the surface gives +0, never -0
    return true;
}

bool WorldBox::orientedRaycast(const Ray& ray, float maxDistance, float& distance) const {
    Vec3 rel = ray.origin - center_;
    Vec3 o{Vec3::dot(rel, axis_[0]), Vec3::dot(rel, axis_[1]), Vec3::dot(rel, axis_[2])};
    Vec3 d{Vec3::dot(ray.direction, axis_[0]), Vec3::dot(ray.direction, axis_[1]),
           Vec3::dot(ray.direction, axis_[2])};
    float tNear = -kInf, tFar = kInf;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < -half_[i] || o[i] > half_[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-half_[i] - o[i]) * inv;
        float t1 = (half_[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) tNear = t0;
        if (t1 < tFar) tFar = t1;
    }
    if (tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear + 0.0f;
    return true;
}

bool WorldBox::raycast(const Ray& ray, float maxDistance, float& distance) const {
    return aligned_ ? raycastBounds(ray, bounds_, maxDistance, distance)
                    : orientedRaycast(ray, maxDistance, distance);
}

bool WorldBox::separatedOn(Vec3 axis, const WorldBox& o, Vec3 offset) const {
    float lengthSq = axis.sqrLength();
    if (lengthSq < 1e-12f) return false;  // parallel edges: the face axes decide
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
        ra += half_[i] * std::fabs(Vec3::dot(axis_[i], axis));
        rb += o.half_[i] * std::fabs(Vec3::dot(o.axis_[i], axis));
    }
    return std::fabs(Vec3::dot(offset, axis)) > ra + rb;
}

bool WorldBox::overlaps(const WorldBox& o) const {
    if (!bounds_.intersects(o.bounds_)) return false;
    if (aligned_ && o.aligned_) return true;
    // Separating axis test: three face axes of each box and the nine edge cross products.
    Vec3 offset = o.center_ - center_;
    for (int i = 0; i < 3; ++i)
        if (separatedOn(axis_[i], o, offset) || separatedOn(o.axis_[i], o, offset)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separatedOn(Vec3::cross(axis_[i], o.axis_[j]), o, offset)) return false;
    return true;
}

bool WorldBox::contains(Vec3 p) const {
    if (aligned_) return bounds_.contains(p);
    Vec3 rel = p - center_;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Vec3::dot(rel, axis_[i])) > half_[i]) return false;
    return true;
}

}  // namespace platform
