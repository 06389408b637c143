#pragma once
// 4 x 4 matrices for drawing, column-major as OpenGL reads them (m[column * 4 + row]).
//
// The scene's axes are left-handed (x right, y up, z forward) and a camera looks along its
// own +z, so the projection maps eye-space z in [near, far] to depth -1..1 without flipping
// any axis: a triangle that faces the camera is wound clockwise on the screen.
#include <array>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform::window {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(platform::Vec3 t);
    static Mat4 scale(platform::Vec3 s);
    static Mat4 rotation(platform::Quat q);
    // Translation × rotation × scale.
    static Mat4 trs(platform::Vec3 t, platform::Quat q, platform::Vec3 s);
    // Eye space of a camera at `position` turned by `rotation` (no scale).
    static Mat4 view(platform::Vec3 position, platform::Quat rotation);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);

    Mat4 operator*(const Mat4& o) const;
    platform::Vec3 transformPoint(platform::Vec3 p) const;
    platform::Vec3 transformVector(platform::Vec3 v) const;
    // Clip-space x, y, z, w of a point.
    std::array<float, 4> transformClip(platform::Vec3 p) const;
    platform::Vec3 column(int c) const {
        const size_t at = static_cast<size_t>(c) * 4;
        return {m[at], m[at + 1], m[at + 2]};
    }

    // The inverse transpose of the upper 3 × 3 (for normals), row by row into 9 floats,
    // column-major. A squashed matrix gives zeros.
    std::array<float, 9> normalMatrix() const;
};

}  // namespace platform::window
