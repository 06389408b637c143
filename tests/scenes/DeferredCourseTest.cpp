// The "GamePlay" scene builds only the course of the level it shows; the other levels are
// hidden placeholders that build their course when first shown.
#include <gtest/gtest.h>

#include "content/CourseData.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/DeferredCourse.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using platform::GameObject;

class DeferredCourseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
        scenes::GamePlayScene::registerWith(world, courses);
    }
    void start(int savedLevel) {
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, savedLevel);
        world.loadScene(scenes::GamePlayScene::kName);
        world.runFrames(1);
        ASSERT_NE(game::GameManager::Instance.get(), nullptr);
    }
    game::GameManager& gm() const { return *game::GameManager::Instance; }
    static const scenes::DeferredCourse* placeholder(const GameObject& level) {
        return level.GetComponent<scenes::DeferredCourse>();
    }
    // The level's course is built: its start point and its start marks lie inside it.
    void expectBuilt(size_t level) {
        GameObject& root = *gm().Levels[level];
        EXPECT_NE(root.findDescendant("StartPoint"), nullptr) << "level " << level;
        for (const game::ObjectList* marks :
             {&gm().MainPlayerPosition, &gm().Shape1Position, &gm().Shape2Position, &gm().Shape3Position}) {
            const GameObject* mark = (*marks)[level].get();
            ASSERT_NE(mark, nullptr);
            EXPECT_NE(mark, &root) << "level " << level << ": a mark still points at the placeholder";
            bool inside = false;
            for (const GameObject* o = mark; o; o = o->parent()) inside = inside || o == &root;
            EXPECT_TRUE(inside) << "level " << level << ": mark " << mark->name << " outside its course";
        }
    }

    testing_support::FreshSave save;
    content::CourseFile courses;
    platform::World world;
};

TEST_F(DeferredCourseTest, OnlyTheShownLevelsCourseIsBuilt) {
    struct Case {
        int saved;
        size_t shown;
    };
    // A save outside 0..19 starts level 0, so that is the course built.
    for (Case c : {Case{0, 0}, Case{7, 7}, Case{19, 19}, Case{-3, 0}, Case{25, 0}}) {
        SCOPED_TRACE(c.saved);
        start(c.saved);
        ASSERT_EQ(gm().Levels.size(), static_cast<size_t>(content::kLevelCount));
        for (size_t i = 0; i < gm().Levels.size(); ++i) {
            const GameObject& level = *gm().Levels[i];
            EXPECT_EQ(level.name, "Level" + std::to_string(i + 1));
            EXPECT_EQ(level.activeSelf(), i == c.shown) << "level " << i;
            if (i == c.shown) continue;
            ASSERT_NE(placeholder(level), nullptr) << "level " << i;
            EXPECT_FALSE(placeholder(level)->built());
            EXPECT_EQ(level.childCount(), 0) << "level " << i;
        }
        expectBuilt(c.shown);
        // The player stands at the start mark of the course it races on.
        EXPECT_EQ(gm().MainPlayer->transform().position().z,
                  gm().MainPlayerPosition[c.shown]->transform().position().z);
    }
}

TEST_F(DeferredCourseTest, APlaceholderShownBuildsItsCourseOnceAndItsSolidsCount) {
    start(0);
    GameObject& later = *gm().Levels[4];
    gm().Levels[0]->SetActive(false);
    later.SetActive(true);
    ASSERT_TRUE(placeholder(later)->built());
    expectBuilt(4);
    // The marks are where the eagerly built course puts them.
    const platform::Vec3 lateMark = gm().MainPlayerPosition[4]->transform().position();
    start(4);
    EXPECT_EQ(gm().MainPlayerPosition[4]->transform().position(), lateMark);

    // Shown, hidden and shown again: built once.
    start(0);
    GameObject& again = *gm().Levels[9];
    again.SetActive(true);
    const int children = again.childCount();
    again.SetActive(false);
    again.SetActive(true);
    EXPECT_EQ(again.childCount(), children);
    EXPECT_EQ(children, 1);  // the course's own root
    // Its road is solid ground for the probes at once (its colliders were created): looked
    // at from above, beside the lanes and ahead of the racers.
    gm().Levels[0]->SetActive(false);
    const platform::Vec3 start = gm().MainPlayerPosition[9]->transform().position();
    platform::RaycastHit hit{};
    ASSERT_TRUE(platform::Physics::Raycast(start + platform::Vec3{8, 5, 5}, {0, -1, 0}, hit, 20));
    bool inside = false;
    for (const GameObject* o = hit.gameObject; o; o = o->parent()) inside = inside || o == &again;
    EXPECT_TRUE(inside) << "the probe hit " << hit.gameObject->name << ", not the new course";
}

}  // namespace
