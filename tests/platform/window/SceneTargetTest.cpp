// The 3-D view drawn through the multisampled target and resolved into a real window (Xvfb
// with Mesa's software renderer): the picture read back is the resolved one, its edges are
// smoothed when samples are asked for and hard without, and a resized drawable gets a target
// of its own size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Quat.h"
#include "platform/window/GameWindow.h"
#include "platform/window/PixelReadback.h"
#include "platform/window/SceneFrame.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SceneTarget.h"
#include "platform/window/VirtualDisplay.h"

namespace {

using namespace platform::window;
using platform::Color;
using platform::Quat;
using platform::Vec3;

// Looking straight down on a box turned by 30 degrees: the box's top on open land, both one
// flat colour (no sky, no sun and no fog in a view this steep and short), so every pixel of
// another colour is a blend along the box's edges.
SceneFrame boxFromAbove() {
    SceneFrame f;
    f.camera.position = {0, 10, 0};
    f.camera.rotation = Quat::euler(90, 0, 0);
    f.camera.fieldOfView = 30;
    f.opaque.push_back({.model = Mat4::trs({0, 0, 0}, Quat::euler(0, 30, 0), {2, 1, 2}),
                        .color = {0.9f, 0.2f, 0.1f, 1},
                        .primitive = platform::MeshRenderer::Primitive::Box});
    return f;
}

struct Counts {
    int box = 0, land = 0, between = 0;
};

bool near(const unsigned char* p, const unsigned char* q) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(p[i]) - int(q[i])) > 2) return false;
    return true;
}

// Sorts the pixels by the colours of the box's middle and of a corner of the picture.
Counts count(const std::vector<unsigned char>& rgba, int width, int height) {
    const unsigned char* box = &rgba[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
    const unsigned char* land = &rgba[0];
    Counts c;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned char* p = &rgba[i];
        if (near(p, box))
            ++c.box;
        else if (near(p, land))
            ++c.land;
        else
            ++c.between;
    }
    return c;
}

struct Case {
    const char* name;
    int samples;
    bool smoothed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " (" << c.samples << " samples)";
}

class InWindow : public testing::Test {
  protected:
    void SetUp() override {
        VirtualDisplay& display = VirtualDisplay::shared();
        if (!display.running()) GTEST_SKIP() << display.problem();
        WindowConfig config;
        config.width = 240;
        config.height = 240;
        config.vsync = false;
        std::string error;
        ASSERT_TRUE(window.open(config, error)) << error;
        ASSERT_TRUE(scene.init());
    }

    // One frame of the view into the bottom-left `width` x `height` pixels of the window (the
    // target made that size); the whole window's picture read back before the swap.
    std::vector<unsigned char> drawOnce(SceneTarget& target, int width, int height) {
        const bool offscreen = target.bind(width, height);
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.draw(boxFromAbove(), width, height);
        if (offscreen) target.resolve({.x = 0, .y = 0, .width = width, .height = height});
        int w = 0, h = 0;
        std::vector<unsigned char> pixels = window.readPixels(w, h);
        window.swap();
        return pixels;
    }

    int width() const {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        return w;
    }
    int height() const {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        return h;
    }

    GameWindow window;
    SceneRenderer scene;
};

class SceneTargetInWindow : public InWindow, public testing::WithParamInterface<Case> {};

TEST_P(SceneTargetInWindow, TheResolvedViewIsReadBackWithEdgesAsAsked) {
    SceneTarget target;
    target.want(GetParam().samples);
    const int w = width(), h = height();
    std::vector<unsigned char> pixels = drawOnce(target, w, h);
    ASSERT_EQ(pixels.size(), size_t(w) * size_t(h) * 4);
    EXPECT_EQ(target.samples() > 1, GetParam().smoothed);
    Counts c = count(pixels, w, h);
    // Both colours are there: the view reached the window (a failed resolve leaves it black).
    EXPECT_GT(c.box, w * h / 20);
    EXPECT_GT(c.land, w * h / 4);
    EXPECT_GT(pixels[1], 0) << "the land is black";
    if (GetParam().smoothed)
        EXPECT_GT(c.between, 100) << "the edges are not smoothed";
    else
        EXPECT_EQ(c.between, 0) << "an edge is blended without multisampling";
}

INSTANTIATE_TEST_SUITE_P(Samples, SceneTargetInWindow,
                         testing::Values(Case{.name = "four", .samples = 4, .smoothed = true},
                                         Case{.name = "none", .samples = 0, .smoothed = false},
                                         Case{.name = "one", .samples = 1, .smoothed = false}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

using SceneTargetResized = InWindow;

// The drawable grows (the window is resized): the target is made again at the new size, so
// the whole view comes through, not only the part the first target covered.
TEST_F(SceneTargetResized, ATargetMadeSmallerIsMadeAgainAtTheNewSize) {
    SceneTarget target;
    target.want(4);
    const int w = width(), h = height();
    drawOnce(target, w / 2, h / 2);
    std::vector<unsigned char> pixels = drawOnce(target, w, h);
    Counts c = count(pixels, w, h);
    EXPECT_GT(c.land, w * h / 4);
    EXPECT_GT(c.between, 100);
    const unsigned char* topRight = &pixels[size_t(w - 1) * 4];
    EXPECT_GT(topRight[1], 0) << "the part outside the first target's size is black";
}

// Towards the horizon: a box on the ground, a see-through box against the sky and a blob
// shadow, so the picture holds sky, solids, a colour blended over the sky and one blended over
// a solid.
SceneFrame boxesUnderSky() {
    SceneFrame f;
    f.camera.position = {0, 2, -8};
    f.camera.rotation = Quat::euler(-8, 0, 0);
    f.camera.fieldOfView = 60;
    f.camera.background = {0.3f, 0.55f, 0.9f, 1};
    f.opaque.push_back({.model = Mat4::trs({0, 1, 0}, Quat::euler(0, 30, 0), {3, 2, 3}),
                        .color = {0.9f, 0.2f, 0.1f, 1},
                        .primitive = platform::MeshRenderer::Primitive::Box});
    f.opaque.push_back({.model = Mat4::trs({0, -0.5f, 4}, Quat::identity(), {12, 1, 20}),
                        .color = {0.4f, 0.4f, 0.45f, 1},
                        .primitive = platform::MeshRenderer::Primitive::Box});
    f.transparent.push_back({.model = Mat4::trs({-3, 5, 2}, Quat::identity(), {2, 2, 2}),
                             .color = {0.1f, 0.9f, 0.2f, 0.5f},
                             .primitive = platform::MeshRenderer::Primitive::Sphere});
    f.shadows.push_back({.center = {3, 0.01f, -2}, .radius = 1.0f, .strength = 1.0f});
    return f;
}

using SceneOverSky = InWindow;

// The sky put behind the view's samples as they are averaged gives the picture of the sky
// drawn behind the solids in the target and resolved by a blit: the same sky, solids, edges
// and blends (within the rounding of colours kept premultiplied in eight bits and of the sky
// worked out at a grid's corners).
TEST_F(SceneOverSky, TheCompositedViewIsTheViewWithItsSkyBehindTheSolids) {
    SceneTarget target;
    target.want(4);
    const int w = width(), h = height();
    const SceneFrame frame = boxesUnderSky();
    auto drawn = [&](bool composite) {
        EXPECT_TRUE(target.bind(w, h));
        glViewport(0, 0, w, h);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, composite ? 0 : 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.draw(frame, w, h, !composite);
        if (composite) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            EXPECT_TRUE(scene.composite(frame, w, h, target.colorTexture(), target.samples()));
        } else {
            target.resolve({.x = 0, .y = 0, .width = w, .height = h});
        }
        int rw = 0, rh = 0;
        std::vector<unsigned char> pixels = window.readPixels(rw, rh);
        window.swap();
        return pixels;
    };
    const std::vector<unsigned char> behind = drawn(false);
    ASSERT_NE(target.colorTexture(), 0u) << "desktop GL gives the target a texture";
    const std::vector<unsigned char> over = drawn(true);
    ASSERT_EQ(over.size(), behind.size());
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < over.size(); ++i)
        if (i % 4 != 3 && std::abs(int(over[i]) - int(behind[i])) > worst) {
            worst = std::abs(int(over[i]) - int(behind[i]));
            worstAt = i / 4;
        }
    EXPECT_LE(worst, 4) << "at pixel " << worstAt % size_t(w) << ", " << worstAt / size_t(w) << ": "
                        << int(over[worstAt * 4]) << " " << int(over[worstAt * 4 + 1]) << " "
                        << int(over[worstAt * 4 + 2]) << " against " << int(behind[worstAt * 4]) << " "
                        << int(behind[worstAt * 4 + 1]) << " " << int(behind[worstAt * 4 + 2]);
    // The picture is not trivially the same: the sky, the box and the blend over the sky are
    // all in it.
    std::set<int> colours;
    for (size_t i = 0; i + 3 < over.size(); i += 4)
        colours.insert(over[i] << 16 | over[i + 1] << 8 | over[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    const unsigned char* top = &over[size_t(w / 2) * 4];
    EXPECT_GT(top[2], top[0] + 30) << "the top row is not sky";
}

}  // namespace
