// Widget rectangles in canvas space: anchors, pivots, nesting, and the transform's scale and
// rotation (so tweened widgets are hit where they are drawn).
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScene.h"

using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;

namespace {

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(RectTransformCorners, AnchorPivotAndNesting) {
    uitest::UiScene ui;
    platform::GameObject& panel = ui.canvas.createChild("Panel");
    auto& p = panel.AddComponent<RectTransform>();
    p.anchor = {0, 0};
    p.pivot = {0, 0};
    p.size = {200, 100};
    panel.transform().setLocalPosition({100, 50, 0});
    auto c = p.corners();
    expectNear(c[0], {100, 50});
    expectNear(c[1], {100, 150});
    expectNear(c[2], {300, 150});
    expectNear(c[3], {300, 50});

    // A child anchored at the panel's top-right corner, centred there.
    platform::GameObject& badge = panel.createChild("Badge");
    auto& b = badge.AddComponent<RectTransform>();
    b.anchor = {1, 1};
    b.size = {20, 20};
    expectNear(b.center(), {300, 150});
    badge.transform().setLocalScale({2, 2, 1});
    expectNear(b.corners()[0], {280, 130});
    expectNear(b.corners()[2], {320, 170});

    // A plain object between passes the panel's rect on, with its own offset.
    platform::GameObject& group = panel.createChild("Group");
    group.transform().setLocalPosition({10, 0, 0});
    platform::GameObject& inner = group.createChild("Inner");
    auto& in = inner.AddComponent<RectTransform>();
    in.anchor = {1, 1};
    in.size = {20, 20};
    expectNear(in.center(), {310, 150});
}

TEST(RectTransformCorners, OffCanvasHasNoRect) {
    platform::World world;
    platform::GameObject& loose = world.createObject("Loose");
    auto& r = loose.AddComponent<RectTransform>();
    EXPECT_FALSE(r.onCanvas());
    EXPECT_FALSE(r.contains({0, 0}));
    expectNear(r.corners()[2], {0, 0});
}

struct HitCase {
    const char* name;
    Vec3 scale;
    Vec3 euler;
    Vec2 point;
    bool inside;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class RectContains : public testing::TestWithParam<HitCase> {};

// A 200 × 100 panel centred on the canvas centre (540, 960), pivot in the middle.
TEST_P(RectContains, FollowsScaleAndRotation) {
    uitest::UiScene ui;
    platform::GameObject& panel = ui.canvas.createChild("Panel");
    auto& r = panel.AddComponent<RectTransform>();
    r.size = {200, 100};
    panel.transform().setLocalScale(GetParam().scale);
    panel.transform().setLocalEulerAngles(GetParam().euler);
    EXPECT_EQ(r.contains(GetParam().point), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, RectContains,
    testing::Values(HitCase{"Centre", {1, 1, 1}, {}, {540, 960}, true},
                    HitCase{"NearRightEdge", {1, 1, 1}, {}, {639, 960}, true},
                    HitCase{"OnCorner", {1, 1, 1}, {}, {640, 1010}, true},
                    HitCase{"PastRightEdge", {1, 1, 1}, {}, {641, 960}, false},
                    HitCase{"AboveTop", {1, 1, 1}, {}, {540, 1011}, false},
                    HitCase{"GrownByTween", {1.2f, 1.2f, 1}, {}, {655, 960}, true},
                    HitCase{"ScaledToNothing", {0, 0, 0}, {}, {540, 960}, false},
                    HitCase{"QuarterTurnTall", {1, 1, 1}, {0, 0, 90}, {540, 1050}, true},
                    HitCase{"QuarterTurnNarrow", {1, 1, 1}, {0, 0, 90}, {630, 960}, false},
                    HitCase{"CardTurnedAway", {1, 1, 1}, {0, 90, 0}, {540, 960}, false},
                    HitCase{"CardHalfTurnedIn", {1, 1, 1}, {0, 60, 0}, {585, 960}, true},
                    HitCase{"CardHalfTurnedOut", {1, 1, 1}, {0, 60, 0}, {595, 960}, false}),
    [](const testing::TestParamInfo<HitCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(CanvasWindow, PortraitFitWithSideBars) {
    using platform::Canvas;
    // Half the reference size: scale 0.5, no bars. Window y runs down, canvas y up.
    expectNear(Canvas::windowToCanvas({0, 0}, {540, 960}), {0, 1920});
    expectNear(Canvas::windowToCanvas({540, 960}, {540, 960}), {1080, 0});
    // A wider window: the canvas is centred with bars left and right.
    EXPECT_FLOAT_EQ(Canvas::scaleFactor({1000, 960}), 0.5f);
    expectNear(Canvas::windowToCanvas({230, 0}, {1000, 960}), {0, 1920});
    EXPECT_FALSE(Canvas::onReferenceCanvas(Canvas::windowToCanvas({100, 480}, {1000, 960})));
    Vec2 p{321, 654};
    expectNear(Canvas::windowToCanvas(Canvas::canvasToWindow(p, {1000, 960}), {1000, 960}), p);
    // A window without area maps everything to the centre instead of dividing by zero.
    expectNear(Canvas::windowToCanvas({10, 10}, {0, 0}), {540, 960});
}

}  // namespace
