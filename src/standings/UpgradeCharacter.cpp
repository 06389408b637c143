/*
 * Runs a cycle of offers: InitImages picks a character, loads its level and price into UpNo and
 * IntCost and turns the card to the front; an upgrade turns the card away, raises and saves both
 * values, and schedules InitImages again. Rnd keeps its value until that delayed call, so
 * raiseLevel and raisePrice write under the same character's keys. The cash path checks the
 * balance and pays the current price, while the video path shares the two raise steps and leaves
 * the balance alone.
 */
#include "standings/UpgradeCharacter.h"

#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace standings {

using platform::PlayerPrefs;

platform::Ref<UpgradeCharacter> UpgradeCharacter::Instance;

namespace {

constexpr platform::Vec3 kAway{0, 90, 0};
constexpr platform::Vec3 kFront{0, 0, 0};

void show(const platform::Ref<platform::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void setText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void UpgradeCharacter::turnAway(float seconds) {
    if (Button) platform::Tween::rotate(*Button, kAway, seconds);
}

void UpgradeCharacter::turnBack(float seconds) {
    if (Button) platform::Tween::rotate(*Button, kFront, seconds);
}

// Rnd starts at 0, so with an empty ChImages the bounds check yields an empty name, which both
// upgrade handlers refuse.
std::string UpgradeCharacter::offered() const {
    if (Rnd < 0 || Rnd >= static_cast<int>(ChImages.size())) return {};
    return ChImages[static_cast<size_t>(Rnd)];
}

void UpgradeCharacter::Start() {
    Instance = this;
    if (PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash) >= static_cast<float>(IntCost))
        show(CashButton, true);
    else
        show(VideoButton, true);
    turnAway(0.1f);
    InitImages();
}

// A character's saved level or price, or `absent` when it was never saved or is outside
// lo..hi (a damaged save: a negative price would pay the player, a level at the top of an int
// would overflow on the next upgrade), with one line.
int UpgradeCharacter::savedWithin(const std::string& key, int absent, int lo, int hi) {
    const int saved = PlayerPrefs::GetInt(key, absent);
    if (saved >= lo && saved <= hi) return saved;
    platform::Log::error("UpgradeCharacter: the saved " + platform::quoted(key) + " " +
                         std::to_string(saved) + " is outside " + std::to_string(lo) + ".." +
                         std::to_string(hi) + "; using " + std::to_string(absent));
    return absent;
}

void UpgradeCharacter::InitImages() {
    if (ChImages.empty()) {
        platform::Log::error("UpgradeCharacter: no characters to offer");
        return;
    }
    Rnd = platform::Random::global().range(0, static_cast<int>(ChImages.size()));
    const std::string& name = ChImages[static_cast<size_t>(Rnd)];
    UpNo = savedWithin(game::keys::characterLevelKey(name), 1, 1, kMaxLevel);
    // The current IntCost is the fallback: after an upgrade has raised it to 150, a character with
    // no saved price is offered at 150.
    IntCost = savedWithin(game::keys::characterCostKey(name), IntCost, 0, kMaxPrice);
    setText(CostText, platform::toText(IntCost));
    setText(UpgradeText, platform::toText(UpNo));
    if (OriginalImage) OriginalImage->sprite = name;
    turnBack(0.2f);
}

void UpgradeCharacter::raiseLevel() {
    UpNo += 1;
    PlayerPrefs::SetInt(game::keys::characterLevelKey(offered()), UpNo);
    setText(UpgradeText, platform::toText(UpNo));
}

void UpgradeCharacter::raisePrice() {
    IntCost += PlusCost;
    PlayerPrefs::SetInt(game::keys::characterCostKey(offered()), IntCost);
    setText(CostText, platform::toText(IntCost));
    // The delay equals the 0.2 s turn started by both upgrade handlers, so the picture changes
    // when the card has turned away.
    INVOKE_OWN(InitImages, kNewOfferDelay);
}

void UpgradeCharacter::OnPressUpgrade() {
    if (offered().empty()) {
        platform::Log::error("UpgradeCharacter: no character is on offer");
        return;
    }
    turnAway(0.2f);
    const float balance = PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash);
    // Nothing has been saved at this point, so a refusal only changes what the panel shows; a
    // balance equal to the price is enough to buy.
    if (balance < static_cast<float>(IntCost)) {
        turnBack(0.2f);
        show(CashButton, false);
        show(VideoButton, true);
        if (LowCash) LowCash->gameObject().SetActive(true);
        INVOKE_OWN(OffText, kLowCashTime);
        return;
    }
    {
        // The new level, its payment and the next price are saved together: a crash between
        // them must not leave an upgrade unpaid or paid twice.
        platform::Store::Transaction tx(PlayerPrefs::store());
        raiseLevel();
        // Must come before raisePrice, which adds PlusCost to IntCost: with a balance of 300 and a
        // price of 100, 200 is saved here and the next price becomes 150.
        PlayerPrefs::SetFloat(game::keys::kTotalUpgradeCash, balance - static_cast<float>(IntCost));
        raisePrice();
    }
    // Runs after the transaction's scope has ended and reads the balance back from the store, so
    // the text shows the saved value.
    if (game::GameManager* gm = game::GameManager::Instance.get())
        setText(gm->UpgradeCashText, platform::toText(PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash)));
}

void UpgradeCharacter::OnVideoUpgrade() {
    if (offered().empty()) {
        platform::Log::error("UpgradeCharacter: no character is on offer");
        return;
    }
    {
        // The level and the next price belong together here too, though no payment is part of this
        // transaction.
        platform::Store::Transaction tx(PlayerPrefs::store());
        raiseLevel();
        raisePrice();
    }
    turnAway(0.2f);
}

void UpgradeCharacter::OffText() {
    if (LowCash) LowCash->gameObject().SetActive(false);
}

}  // namespace standings
