// The character upgrade panel on the real race scene, shown before a race once the player has
// come back from the cash hub.
#include <gtest/gtest.h>

#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/StandingsUi.h"
#include "standings/CharacterPictures.h"
#include "standings/StandingsScene.h"

namespace {

using game::keys::characterCostKey;
using game::keys::characterLevelKey;
using platform::PlayerPrefs;
using standings::UpgradeCharacter;
using standings_test::StandingsWorld;

// Taken from the scene, so sums such as kPrice + 50 follow it. The label texts "100" and "150" and
// the starting balances in the tests are worked out for a price of 100, so they have to change
// along with it.
constexpr int kPrice = scenes::StandingsUi::kUpgradePrice;

float balance() {
    return PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash);
}

// Back from the hub with this much upgrade cash: the panel is up and has made its offer.
void backFromHub(StandingsWorld& w, float cash) {
    // The cash and RunClick are set before the load because the scene decides on the panel as it
    // comes up. The same load without RunClick leaves the panel hidden, as the first test checks.
    PlayerPrefs::SetFloat(game::keys::kTotalUpgradeCash, cash);
    game::GameManager::RunClick = true;
    w.load(5);
    w.world.runFor(0.3);
}

void press(StandingsWorld& w, const platform::Ref<platform::GameObject>& button) {
    // The press is only queued here; the frame run after it delivers it to the button's listeners.
    // The object must carry a Button, since the component is dereferenced unchecked.
    w.world.system<platform::UiSystem>().queuePress(*button->GetComponent<platform::Button>());
    w.world.runFrames(1);
}

std::string text(const platform::Ref<platform::Text>& t) {
    return t->text;
}

TEST(Upgrade, APanelOnlyAfterTheHubOffersAFirstTimeCharacterAtLevelOneAndTheScenePrice) {
    {
        // This world has its own scope so that it is destroyed before the second one is built:
        // Instance and RunClick are static and shared between worlds.
        StandingsWorld w;
        w.load(5);
        EXPECT_FALSE(w.gm().UpgradePanel->activeSelf());
        EXPECT_FALSE(UpgradeCharacter::Instance);
    }
    StandingsWorld w;
    backFromHub(w, 250);
    UpgradeCharacter& up = w.upgrade();
    ASSERT_TRUE(w.gm().UpgradePanel->activeSelf());
    EXPECT_EQ(UpgradeCharacter::Instance.get(), &up);
    ASSERT_EQ(up.ChImages.size(), standings::kCharacterPictures.size());
    ASSERT_GE(up.ChImages.size(), 6u);
    EXPECT_FALSE(up.offered().empty());
    EXPECT_EQ(up.UpNo, 1);
    EXPECT_EQ(up.IntCost, kPrice);
    EXPECT_EQ(text(up.UpgradeText), "1");
    EXPECT_EQ(text(up.CostText), "100");
    EXPECT_EQ(up.OriginalImage->sprite, up.offered());
    // 250 covers the price of 100, so the cash button is offered and the video button, its
    // alternative, stays hidden.
    EXPECT_TRUE(up.CashButton->activeSelf());
    EXPECT_FALSE(up.VideoButton->activeSelf());
    EXPECT_EQ(up.Button->transform().localEulerAngles(), (platform::Vec3{0, 0, 0})) << "the card faces front";
}

TEST(Upgrade, ACashUpgradeSavesLevelTwoAndThePricePlusFiftyAndLowersTheBalance) {
    StandingsWorld w;
    backFromHub(w, 250);
    UpgradeCharacter& up = w.upgrade();
    // Copied before the press, because the upgrade is followed by a new offer and offered() may
    // then name another character, while the saved keys belong to this one.
    const std::string name = up.offered();
    press(w, up.CashButton);
    EXPECT_EQ(PlayerPrefs::GetInt(characterLevelKey(name)), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(characterCostKey(name)), kPrice + 50);
    // 250 - 100 = 150. The raised price is also 150, so the two checks show the same number for
    // different reasons.
    EXPECT_EQ(balance(), 150);
    EXPECT_EQ(w.gm().UpgradeCashText->text, "150");
    EXPECT_EQ(w.object("UpgradeCash").GetComponent<platform::Text>()->text, "Upgrade cash 150");
    w.world.runFor(0.3);
    // The seed may offer the same character again or another one. One with a saved price shows
    // that price; one without falls back to the raised price, here 150.
    EXPECT_EQ(w.gm().UpgradePanel->GetComponent<UpgradeCharacter>()->IntCost,
              PlayerPrefs::GetInt(characterCostKey(up.offered()), kPrice + 50))
        << "a new offer";
    EXPECT_TRUE(up.CashButton->activeSelf()) << "the cash button stays";
}

// The seed gives a different character after the upgrade: never upgraded, it takes over the
// raised price of the offer before it.
TEST(Upgrade, ACharacterNeverUpgradedInheritsTheCurrentPrice) {
    StandingsWorld w;
    // Exactly the first price: a balance equal to the price is enough to pay, and nothing is left.
    backFromHub(w, 100);
    UpgradeCharacter& up = w.upgrade();
    const std::string first = up.offered();
    press(w, up.CashButton);
    w.world.runFor(0.3);
    // These two asserts guard the premise. If the same character came back, or one with a saved
    // price, the checks below would pass without testing the inherited price.
    ASSERT_NE(up.offered(), first);
    ASSERT_FALSE(PlayerPrefs::HasKey(characterCostKey(up.offered())));
    EXPECT_EQ(up.IntCost, kPrice + 50);
    // Only the price carries over from the offer before; the level starts at 1 for the new
    // character.
    EXPECT_EQ(up.UpNo, 1);
    EXPECT_EQ(text(up.CostText), "150");
}

TEST(Upgrade, TooLittleCashShowsTheMessageForTwoSecondsSwapsTheButtonsAndSavesNothing) {
    StandingsWorld w;
    backFromHub(w, 120);
    UpgradeCharacter& up = w.upgrade();
    press(w, up.CashButton);  // 120 pays 100; 20 is left for a price of 150
    w.world.runFor(0.3);
    const std::string name = up.offered();
    // The new offer may be the character just upgraded, which already has a saved level, so the
    // test compares before and after instead of expecting no key.
    const bool hadLevel = PlayerPrefs::HasKey(characterLevelKey(name));
    // A new offer does not swap the buttons, even with 20 left against a price of 150. It is the
    // press that cannot pay which swaps them.
    ASSERT_TRUE(up.CashButton->activeSelf());
    press(w, up.CashButton);
    EXPECT_FALSE(up.CashButton->activeSelf());
    EXPECT_TRUE(up.VideoButton->activeSelf());
    EXPECT_TRUE(up.LowCash->gameObject().activeSelf());
    EXPECT_EQ(balance(), 20);
    EXPECT_EQ(PlayerPrefs::HasKey(characterLevelKey(name)), hadLevel);
    // The waits of 1.9 and 0.2 seconds bracket the two-second message, so the test does not hang
    // on the exact frame in which it goes.
    w.world.runFor(1.9);
    EXPECT_TRUE(up.LowCash->gameObject().activeSelf());
    w.world.runFor(0.2);
    EXPECT_FALSE(up.LowCash->gameObject().activeSelf());
    EXPECT_EQ(up.offered(), name) << "no new offer";
}

TEST(Upgrade, AVideoUpgradeRaisesLevelAndPriceAndLeavesTheBalanceAlone) {
    StandingsWorld w;
    backFromHub(w, 30);
    UpgradeCharacter& up = w.upgrade();
    EXPECT_TRUE(up.VideoButton->activeSelf()) << "30 does not pay 100";
    EXPECT_FALSE(up.CashButton->activeSelf());
    const std::string name = up.offered();
    press(w, up.VideoButton);  // the reward comes with the rewarded video
    w.watchVideo();
    // Checked only after the video has been watched, as the press by itself grants nothing.
    EXPECT_EQ(PlayerPrefs::GetInt(characterLevelKey(name)), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(characterCostKey(name)), kPrice + 50);
    EXPECT_EQ(balance(), 30);
    // The direct call still acts on the same character, so its level goes from 2 to 3 and the
    // balance stays at 30.
    up.OnVideoUpgrade();  // the same reward through the shared instance, as a watched video
    EXPECT_EQ(PlayerPrefs::GetInt(characterLevelKey(name)), 3);
    EXPECT_EQ(balance(), 30);
}

TEST(Upgrade, PlayHidesThePanel) {
    StandingsWorld w;
    backFromHub(w, 0);
    w.gm().OnPressPlay();
    EXPECT_FALSE(w.gm().UpgradePanel->activeSelf());
}

TEST(Upgrade, TheSharedInstanceReadsAsNoneOnceThePanelIsGone) {
    StandingsWorld w;
    backFromHub(w, 0);
    // Without this check the last one could pass on an instance that was never set.
    ASSERT_TRUE(UpgradeCharacter::Instance);
    // Cleared before the restart, so that the scene coming up next does not open a panel of its
    // own and fill Instance again.
    game::GameManager::RunClick = false;
    w.gm().OnPressResart();
    w.world.runFrames(2);
    EXPECT_FALSE(UpgradeCharacter::Instance);
}

}  // namespace
