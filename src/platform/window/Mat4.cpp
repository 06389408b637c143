/*
 * Builds the placement, camera and projection matrices for drawing and applies them to points,
 * directions and normals. Vectors are columns, so in a product the right-hand factor acts first:
 * projection * view * model takes a point from model space to clip space. The array literals below
 * list one column after another.
 */
#include "platform/window/Mat4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform::window {

using platform::Quat;
using platform::Vec3;

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// The columns are the turned x, y and z axes, which is all a rotation matrix holds.
Mat4 Mat4::rotation(Quat q) {
    Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    return r;
}

// Writes the product out directly: each turned axis is stretched by its own scale, and the
// translation fills the last column.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Vec3 x = q * Vec3::right() * s.x, y = q * Vec3::up() * s.y, z = q * Vec3::forward() * s.z;
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    // The inverse of a rigid pose: the transposed rotation, then the turned-back translation.
    Vec3 x = rotation * Vec3::right(), y = rotation * Vec3::up(), z = rotation * Vec3::forward();
    Mat4 r;
    r.m = {x.x,
           y.x,
           z.x,
           0,
           x.y,
           y.y,
           z.y,
           0,
           x.z,
           y.z,
           z.z,
           0,
           -Vec3::dot(x, position),
           -Vec3::dot(y, position),
           -Vec3::dot(z, position),
           1};
    return r;
}

// Clip w is the eye-space z, so dividing by it shrinks distant things. A field of view of 90
// degrees gives t = 1. At z = n the third row gives -n, hence depth -1; at z = f it gives f, hence
// depth 1. The aspect must not be 0 and n must differ from f.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDegrees * platform::Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (size_t c = 0; c < 4; ++c)
        for (size_t row = 0; row < 4; ++row) {
            float s = 0;
            for (size_t k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Leaves out w, so it suits placements and views; a projection needs transformClip().
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as a direction has no position.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

std::array<float, 4> Mat4::transformClip(Vec3 p) const {
    std::array<float, 4> out{};
    for (size_t row = 0; row < 4; ++row)
        out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
    return out;
}

std::array<float, 9> Mat4::normalMatrix() const {
    // Columns a, b, c of the 3 × 3 part; its inverse transpose is [b×c, c×a, a×b] / det.
    Vec3 a = column(0), b = column(1), c = column(2);
    Vec3 bc = Vec3::cross(b, c), ca = Vec3::cross(c, a), ab = Vec3::cross(a, b);
    float det = Vec3::dot(a, bc);
    // For a scale of (2, 1, 1) det is 2 and the diagonal becomes (0.5, 1, 1). Near zero there is
    // no inverse, and the division would blow up.
    if (std::fabs(det) < 1e-12f) return {};
    float k = 1.0f / det;
    return {bc.x * k, bc.y * k, bc.z * k, ca.x * k, ca.y * k, ca.z * k, ab.x * k, ab.y * k, ab.z * k};
}

}  // namespace platform::window
