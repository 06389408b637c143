/*
 * Draws a form's icon from filled boxes, discs and triangles, without any image. FormIcons::draw
 * finds the name in kIcons and calls that entry's function with a Pen, which turns icon units into
 * the caller's position and size. The drawings count on later shapes covering earlier ones: holes
 * and windows are painted in the background colour over the ink, so the order of calls within an
 * icon matters.
 */
#include "app/window/FormIcons.h"

#include <array>
#include <cassert>

namespace app::window {

using platform::window::UiBatch;

using platform::Color;
using platform::Vec2;

namespace {

// Draws in icon units: (-0.5, -0.5) bottom-left to (0.5, 0.5) top-right of the icon box.
struct Pen {
    // Held by reference, so a Pen must not outlive the draw call that made it.
    UiBatch& batch;
    const UiBatch::Frame& frame;
    Vec2 center;
    float size;
    Color ink;
    // Has to match what lies behind the icon, or the cut-outs show up as patches.
    Color paper;

    // With center (200, 100) and size 80, the point (0.25, -0.5) lands at (220, 60).
    Vec2 at(Vec2 p) const { return center + p * size; }
    // `half` is measured from the centre, so 0.44 spans 0.88 of the icon's width. Lengths and the
    // corner radius scale with size; the angle does not.
    void box(Vec2 c, Vec2 half, float round = 0.02f, float degrees = 0, bool cut = false) const {
        batch.shape(frame, at(c), half * size, round * size, cut ? paper : ink, degrees);
    }
    void disc(Vec2 c, float r, bool cut = false) const {
        batch.circle(frame, at(c), r * size, cut ? paper : ink);
    }
    // The hole is a smaller disc of paper, so it also hides whatever was drawn there before. Keep
    // width below r: 0.11 and 0.05 leave a hole of radius 0.06.
    void ring(Vec2 c, float r, float width) const {
        disc(c, r);
        disc(c, r - width, true);
    }
    void tri(Vec2 a, Vec2 b, Vec2 c, bool cut = false) const {
        batch.triangle(frame, at(a), at(b), at(c), cut ? paper : ink);
    }
};

void character(const Pen& p) {
    p.disc({0, 0.32f}, 0.1f);
    p.box({0, 0.04f}, {0.09f, 0.17f}, 0.06f);
    p.box({-0.16f, 0.06f}, {0.035f, 0.14f}, 0.03f, -30);
    p.box({0.16f, 0.06f}, {0.035f, 0.14f}, 0.03f, 30);
    p.box({-0.08f, -0.27f}, {0.04f, 0.15f}, 0.03f, -18);
    p.box({0.08f, -0.27f}, {0.04f, 0.15f}, 0.03f, 18);
}

void car(const Pen& p) {
    p.box({0, -0.03f}, {0.44f, 0.12f}, 0.06f);
    p.box({-0.04f, 0.14f}, {0.24f, 0.11f}, 0.07f);
    p.box({-0.04f, 0.15f}, {0.18f, 0.06f}, 0.03f, 0, true);
    // Drawn after the body so that the holes cut into it: they reach up to y -0.11, while the
    // body's lower edge is at -0.15.
    p.ring({-0.26f, -0.17f}, 0.11f, 0.05f);
    p.ring({0.26f, -0.17f}, 0.11f, 0.05f);
}

void helicopter(const Pen& p) {
    p.disc({-0.08f, -0.02f}, 0.2f);
    p.disc({-0.13f, 0.02f}, 0.09f, true);
    p.box({0.26f, 0.02f}, {0.22f, 0.045f});
    p.box({0.46f, 0.1f}, {0.03f, 0.1f});
    p.box({-0.08f, 0.3f}, {0.44f, 0.025f});
    p.box({-0.08f, 0.23f}, {0.025f, 0.06f});
    p.box({-0.08f, -0.32f}, {0.3f, 0.025f});
    p.box({-0.2f, -0.26f}, {0.02f, 0.06f});
    p.box({0.04f, -0.26f}, {0.02f, 0.06f});
}

void boat(const Pen& p) {
    // Two triangles sharing the diagonal from (-0.44, -0.02) to (0.3, -0.24) make up the
    // four-sided hull.
    p.tri({-0.44f, -0.02f}, {0.44f, -0.02f}, {0.3f, -0.24f});
    p.tri({-0.44f, -0.02f}, {0.3f, -0.24f}, {-0.32f, -0.24f});
    p.box({-0.06f, 0.1f}, {0.17f, 0.11f}, 0.03f);
    p.box({-0.06f, 0.12f}, {0.11f, 0.05f}, 0.02f, 0, true);
    p.box({0, -0.34f}, {0.46f, 0.03f}, 0.03f);
}

void bike(const Pen& p) {
    // The wheels come first here, so the bars that follow stay visible across their holes.
    p.ring({-0.27f, -0.16f}, 0.17f, 0.06f);
    p.ring({0.27f, -0.16f}, 0.17f, 0.06f);
    p.box({0, 0.0f}, {0.24f, 0.04f}, 0.02f, 20);
    p.box({-0.14f, -0.06f}, {0.15f, 0.035f}, 0.02f, -25);
    p.box({0.04f, 0.12f}, {0.14f, 0.07f}, 0.05f);
    p.box({-0.13f, 0.13f}, {0.1f, 0.035f}, 0.02f);
    p.box({0.24f, 0.1f}, {0.03f, 0.15f}, 0.02f, -20);
    p.box({0.3f, 0.25f}, {0.08f, 0.025f}, 0.02f);
}

void drill(const Pen& p) {
    p.box({-0.2f, 0.02f}, {0.2f, 0.18f}, 0.04f);
    p.box({-0.2f, -0.22f}, {0.24f, 0.06f}, 0.06f);
    p.tri({0.02f, 0.2f}, {0.02f, -0.16f}, {0.46f, 0.02f});
    // The cuts shorten along with the cone: the half length is about 0.166 at x 0.1 and 0.082 at x
    // 0.3, a little more than the cone's own half height, so each groove runs right across.
    for (float x : {0.1f, 0.2f, 0.3f})
        p.box({x, 0.02f}, {0.015f, 0.2f - (x - 0.02f) * 0.42f}, 0.0f, -20, true);
}

void roller(const Pen& p) {
    p.disc({0.24f, -0.12f}, 0.2f);
    p.disc({0.24f, -0.12f}, 0.06f, true);
    p.box({-0.14f, -0.05f}, {0.2f, 0.14f}, 0.03f);
    p.box({-0.18f, 0.18f}, {0.12f, 0.1f}, 0.03f);
    p.box({-0.18f, 0.19f}, {0.07f, 0.05f}, 0.02f, 0, true);
    p.disc({-0.26f, -0.24f}, 0.09f);
    // Ends at x 0.16, short of the drum's hole, which begins at 0.18, so the ink does not fill it.
    p.box({0.08f, -0.02f}, {0.08f, 0.03f});
}

void quadBike(const Pen& p) {
    p.disc({-0.27f, -0.17f}, 0.16f);
    p.disc({0.27f, -0.17f}, 0.16f);
    p.disc({-0.27f, -0.17f}, 0.06f, true);
    p.disc({0.27f, -0.17f}, 0.06f, true);
    p.box({0, 0.02f}, {0.36f, 0.08f}, 0.05f);
    p.box({-0.08f, 0.13f}, {0.16f, 0.04f}, 0.03f);
    p.box({0.22f, 0.16f}, {0.03f, 0.12f}, 0.02f, -20);
    p.box({0.27f, 0.27f}, {0.08f, 0.025f}, 0.02f);
}

void glider(const Pen& p) {
    p.tri({-0.47f, 0.06f}, {0.47f, 0.06f}, {0, 0.34f});
    // Leaves only the wing's outline. It must come before the strut below, which crosses the
    // opening.
    p.tri({-0.3f, 0.1f}, {0.3f, 0.1f}, {0, 0.25f}, true);
    p.box({0, 0.2f}, {0.02f, 0.16f});
    p.box({-0.1f, -0.08f}, {0.015f, 0.17f}, 0, 28);
    p.box({0.1f, -0.08f}, {0.015f, 0.17f}, 0, -28);
    p.box({0, -0.23f}, {0.2f, 0.02f});
    p.disc({0, -0.05f}, 0.07f);
    p.box({0, -0.2f}, {0.05f, 0.1f}, 0.03f);
}

void snowMobile(const Pen& p) {
    p.box({0.02f, -0.02f}, {0.3f, 0.11f}, 0.05f);
    p.tri({0.12f, 0.09f}, {0.3f, 0.09f}, {0.16f, 0.28f});
    p.box({-0.12f, 0.12f}, {0.14f, 0.04f}, 0.03f);
    p.box({-0.14f, -0.16f}, {0.2f, 0.06f}, 0.05f);
    p.box({0.02f, -0.3f}, {0.38f, 0.025f}, 0.02f);
    p.box({0.42f, -0.25f}, {0.07f, 0.025f}, 0.02f, 40);
    p.box({0.16f, -0.2f}, {0.02f, 0.07f});
}

struct Entry {
    std::string_view name;
    void (*draw)(const Pen&);
};

// The size is written out: a new icon needs it raised too, and a size larger than the list would
// leave entries with an empty name and a null draw pointer.
constexpr std::array<Entry, 10> kIcons = {{{"Character", character},
                                           {"Car", car},
                                           {"Helicopter", helicopter},
                                           {"Boat", boat},
                                           {"Bike", bike},
                                           {"Drill", drill},
                                           {"Roller", roller},
                                           {"QuadBike", quadBike},
                                           {"Glider", glider},
                                           {"SnowMobile", snowMobile}}};

}  // namespace

// Searches the table that draw uses, with the same exact, case-sensitive match, so a name accepted
// here always has a drawing.
bool FormIcons::known(std::string_view form) {
    for (const Entry& e : kIcons)
        if (e.name == form) return true;
    return false;
}

void FormIcons::draw(UiBatch& batch, const UiBatch::Frame& frame, Vec2 center, float size,
                     std::string_view form, Color ink, Color background) {
    Pen pen{batch, frame, center, size, ink, background};
    for (const Entry& e : kIcons)
        if (e.name == form) {
            e.draw(pen);
            return;
        }
    // Every form's icon is in kIcons (GameView checks the form table against it at start-up).
    assert(false && "a form button names an icon FormIcons does not draw");
    // Where NDEBUG removes the assert, an unknown name still gets a plain disc instead of an empty
    // button.
    pen.disc({0, 0}, 0.3f);
}

}  // namespace app::window
