// Every caption of the race's and the hub's screens reads at a contrast of at least 4.5:1
// against what it is drawn on, computed from the colours the scene uses: a label with an
// outline against its outline, any other against the nearest opaque picture under it (its
// button, row or panel). A label with neither stands on the 3-D view, whose colours nobody
// controls, and is a fault. The result panels are opaque.
#include <gtest/gtest.h>

#include "content/CourseData.h"
#include "game/GameManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using platform::Color;
using platform::GameObject;

TEST(Contrast, RatiosOfKnownPairs) {
    EXPECT_NEAR(platform::contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 0.01);
    EXPECT_NEAR(platform::contrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1, 1e-6);
    // White on the yellow buttons, as the captions were: about 1.5.
    EXPECT_LT(platform::contrastRatio({1, 1, 1, 1}, {0.98f, 0.80f, 0.20f, 1}), 1.7);
    EXPECT_NEAR(platform::contrastRatio({0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}),
                platform::contrastRatio({1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}), 1e-6);
}

// What a label is read against: its outline, or the nearest opaque, whole picture at or above it.
std::optional<Color> background(const GameObject& o, const platform::Text& t) {
    if (t.outline.a > 0) return t.outline;
    for (const GameObject* p = &o; p; p = p->parent()) {
        const auto* img = p->GetComponent<platform::Image>();
        if (img && img->enabled() && img->color.a >= 0.999f && img->fillAmount >= 1) return img->color;
    }
    return std::nullopt;
}

// The labels drawn on a canvas (a label elsewhere only holds a number the window shows its
// own way, as the hub's price signs do).
void collect(const GameObject& o, std::vector<const GameObject*>& out, bool onCanvas = false) {
    onCanvas = onCanvas || o.GetComponent<platform::Canvas>();
    if (onCanvas && o.GetComponent<platform::Text>()) out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) collect(*o.child(i), out, onCanvas);
}

std::string path(const GameObject& o) {
    std::string p = o.name;
    for (const GameObject* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

TEST(Legibility, EveryLabelOfTheRaceAndTheHubReadsAtFourAndAHalfToOne) {
    testing_support::FreshSave save;
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, load.file);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(1);
    game::GameManager& gm = *game::GameManager::Instance;

    std::vector<const GameObject*> labels;
    collect(*gm.ShapeGP, labels);
    collect(*gm.CashGP, labels);
    ASSERT_GT(labels.size(), 30u);
    for (const GameObject* o : labels) {
        const auto* t = o->GetComponent<platform::Text>();
        std::optional<Color> bg = background(*o, *t);
        if (!bg) {
            ADD_FAILURE() << path(*o) << " (\"" << t->displayed()
                          << "\") stands on the 3-D view with no outline";
            continue;
        }
        EXPECT_GE(platform::contrastRatio(t->color, *bg), 4.5f)
            << path(*o) << " (\"" << t->displayed() << "\"): " << platform::contrastRatio(t->color, *bg);
    }
    for (const game::ObjectRef* panel :
         {&gm.RankPanel, &gm.UnlockPanel, &gm.MultiplierPanel, &gm.UpgradePanel})
        EXPECT_EQ((*panel)->GetComponent<platform::Image>()->color.a, 1)
            << (*panel)->name << " is see-through";
}

}  // namespace
