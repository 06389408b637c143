// The unlock counter of the result panel: it counts at 20 percent per second showing a value
// 10 ahead, stops at the level's target, carries its count to the next level, and completes a
// character at 100.
#include <gtest/gtest.h>

#include "game/RaceScene.h"
#include "game/SavedKeys.h"
#include "platform/ui/Image.h"

using game::GameManager;
using platform::PlayerPrefs;
using race_test::RaceWorld;

namespace {

struct UnlockCounter : ::testing::Test {
    RaceWorld w;
    // Loads level `level` with the saved counter at `start` and opens the unlock panel.
    GameManager& open(int level, float start, float fill = 0) {
        w.setLevel(level);
        PlayerPrefs::SetFloat(game::keys::kTextAmount, start);
        PlayerPrefs::SetFloat(game::keys::kSaveAmount, fill);
        w.load();
        w.gm().ShowUnlockPanel();
        return w.gm();
    }
    float fillOf(int picture) {
        return w.object("Unlock" + std::to_string(picture) + "Fill")
            .GetComponent<platform::Image>()
            ->fillAmount;
    }
};

TEST_F(UnlockCounter, FromZeroToFifty) {
    GameManager& gm = open(0, 0);  // target 50, fill 0.5
    EXPECT_TRUE(gm.UnlockPanel->activeSelf());
    w.world.runFrames(1);
    EXPECT_EQ(gm.UnlockProgressText->text, "10%");
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kTextAmount), 10);
    EXPECT_TRUE(w.object("Unlock0").activeSelf());
    EXPECT_GT(fillOf(0), 0);

    w.world.runFor(1.0);  // 20 percent per second
    EXPECT_EQ(gm.UnlockProgressText->text, "30%");
    w.world.runFor(2.0);
    EXPECT_FALSE(gm.startFill());
    EXPECT_EQ(gm.UnlockProgressText->text, "50%");
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kTextAmount), 59) << "the last value shown while counting";
    EXPECT_TRUE(gm.OkButton->activeSelf());
    EXPECT_FALSE(gm.GetButton->activeSelf());

    // Once stopped the counter no longer writes; the fill kept approaching its target.
    const float fill = PlayerPrefs::GetFloat(game::keys::kSaveAmount);
    EXPECT_GT(fill, 0.45f);
    EXPECT_LE(fill, 0.5f);
    w.world.runFor(1.0);
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kSaveAmount), fill);
    EXPECT_FLOAT_EQ(fillOf(0), fill);
}

TEST_F(UnlockCounter, OkButtonPopsWithAnElasticScale) {
    GameManager& gm = open(1, 30);  // already at the target of level 1
    w.world.runFrames(1);
    EXPECT_EQ(gm.UnlockProgressText->text, "30%");
    EXPECT_TRUE(gm.OkButton->activeSelf());
    w.world.runFor(0.3);
    EXPECT_NEAR(gm.OkButton->transform().localScale().x, 1.2f, 1e-4);
}

TEST_F(UnlockCounter, PicturesGoTwoLevelsEach) {
    struct Case {
        int level;
        int picture;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{7, 3}, Case{10, 5}, Case{11, 5}}) {
        RaceWorld fresh;
        fresh.setLevel(c.level);
        fresh.load();
        fresh.gm().ShowUnlockPanel();
        fresh.world.runFrames(2);
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(fresh.object("Unlock" + std::to_string(p)).activeSelf(), p == c.picture)
                << "level " << c.level << " picture " << p;
    }
}

// A target of 100 completes the character: the get button replaces OK, the no-thanks button
// follows 2 s later, and the next character's counter and fill start from 0.
TEST_F(UnlockCounter, ReachingOneHundredCompletesTheCharacter) {
    GameManager& gm = open(4, 90, 0.8f);  // target 100, fill 1
    w.world.runFor(0.45);
    EXPECT_TRUE(gm.startFill());
    w.world.runFor(0.1);
    EXPECT_FALSE(gm.startFill());
    EXPECT_EQ(gm.UnlockProgressText->text, "100%");
    EXPECT_FALSE(gm.OkButton->activeSelf()) << "hidden in the frame it is shown";
    EXPECT_TRUE(gm.GetButton->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kTextAmount), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kSaveAmount), 0);
    EXPECT_FALSE(gm.NoThanks->activeSelf());
    w.world.runFor(2.0);
    EXPECT_TRUE(gm.NoThanks->activeSelf());
}

TEST_F(UnlockCounter, CountCarriesToTheNextLevel) {
    open(0, 0);
    w.world.runFor(4);
    ASSERT_EQ(PlayerPrefs::GetFloat(game::keys::kTextAmount), 59);
    w.gm().OnPressNext();
    w.world.runFrames(1);
    EXPECT_EQ(w.gm().startValue(), 59);
    EXPECT_FLOAT_EQ(w.gm().currentRate(), PlayerPrefs::GetFloat(game::keys::kSaveAmount));
}

TEST_F(UnlockCounter, NothingRunsBeforeThePanelOpens) {
    w.load();
    w.world.runFor(1);
    EXPECT_EQ(w.gm().UnlockProgressText->text, "");
    EXPECT_FALSE(PlayerPrefs::HasKey(game::keys::kTextAmount));
}

// A level past the unlock targets (a counter opened by hand there) stops with one error line
// instead of reading past the lists.
TEST_F(UnlockCounter, LevelWithoutTargetStopsWithOneErrorLine) {
    GameManager& gm = open(15, 0);
    platform::LogCapture log;
    w.world.runFrames(3);
    EXPECT_FALSE(gm.startFill());
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
