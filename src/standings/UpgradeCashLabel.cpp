/*
 * Rereads the saved balance every frame and rewrites the label, so code that changes the balance
 * need not notify it.
 */
#include "standings/UpgradeCashLabel.h"

#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace standings {

void UpgradeCashLabel::Update() {
    if (label)
        label->text = "Upgrade cash " +
                      platform::toText(platform::PlayerPrefs::GetFloat(game::keys::kTotalUpgradeCash));
}

}  // namespace standings
