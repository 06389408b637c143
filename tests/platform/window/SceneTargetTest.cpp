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

}  // namespace
