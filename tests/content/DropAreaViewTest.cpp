// What a drop area shows: the price in seven-segment digits over the pad, the fill on the pad
// and the sign's bar, and nothing over a closed area.
#include <gtest/gtest.h>

#include "content/DropAreaView.h"
#include "hub/BuyObject.h"
#include "platform/core/World.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using content::DropAreaView;

TEST(DropAreaView, DigitsLightTheirSegments) {
    // Each digit is a bit mask with one bit for each of its seven segments. An 8 sets all seven
    // bits (0x7F), a 1 sets two (0x06) and a 0 sets six (0x3F), leaving out bit 6. A character
    // with no digit shape, such as '-', gives 0 and lights nothing.
    EXPECT_EQ(DropAreaView::segmentsOf('8'), 0x7Fu);
    EXPECT_EQ(DropAreaView::segmentsOf('1'), 0x06u);
    EXPECT_EQ(DropAreaView::segmentsOf('0'), 0x3Fu);
    EXPECT_EQ(DropAreaView::segmentsOf('-'), 0u);
    EXPECT_EQ(DropAreaView::shownDigits("1200"), "1200");
    EXPECT_EQ(DropAreaView::shownDigits("0"), "0");
    EXPECT_EQ(DropAreaView::shownDigits(""), "");
    // Five digits fit, and a longer price keeps its low-order end: seven digits lose the first
    // two.
    EXPECT_EQ(DropAreaView::shownDigits("1234567"), "34567");
}

struct Area {
    // The world is declared before object because members are initialised in that order and object
    // is created from it.
    platform::World world;
    platform::GameObject& object = world.createObject("DropArea0");
    hub::BuyObject* buy = nullptr;
    DropAreaView* view = nullptr;
    Area() {
        world.makeCurrent();
        buy = &object.AddComponent<hub::BuyObject>();
        buy->CostText = &object.createChild("Price").AddComponent<platform::Text>();
        buy->ProgressImage = &object.createChild("Fill").AddComponent<platform::Image>();
        buy->setFill(0);
        view = &DropAreaView::attach(object, *buy, 3, 50);
    }
    // Digit 0 is the leftmost one, so for "150" it holds the 1.
    int lit(int digit) const {
        int n = 0;
        for (auto& seg : view->segments[static_cast<size_t>(digit)]) n += seg->enabled() ? 1 : 0;
        return n;
    }
};

TEST(DropAreaView, AnOpenAreaShowsItsPriceAndFill) {
    Area a;
    a.world.runFrames(1);  // the area's set-up shows its own price first
    // This has to follow the first frame, whose set-up would overwrite it. The next frame carries
    // the text and the fill over to the view.
    a.buy->CostText->text = "150";
    a.buy->setFill(0.4f);
    a.world.runFrames(1);
    EXPECT_TRUE(a.view->sign->activeSelf());
    EXPECT_EQ(a.lit(0), 2) << "1";
    EXPECT_EQ(a.lit(1), 5) << "5";
    EXPECT_EQ(a.lit(2), 6) << "0";
    EXPECT_EQ(a.lit(3), 0) << "unused";
    EXPECT_NEAR(a.view->padFill->transform().localScale().x, 0.4f, 1e-6f);
    EXPECT_NEAR(a.view->barFill->transform().localScale().x, 0.4f, 1e-6f);
}

TEST(DropAreaView, AClosedAreaHasNoSign) {
    Area a;
    // Disabling just the component leaves the game object active, so the frame still runs and the
    // sign has to be hidden by the view.
    a.buy->setEnabled(false);
    a.world.runFrames(1);
    EXPECT_FALSE(a.view->sign->activeSelf());
    EXPECT_FALSE(a.view->padFill->activeSelf()) << "nothing paid";
}

}  // namespace
