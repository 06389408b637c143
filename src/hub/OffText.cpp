/*
 * Each enabling schedules a delayed call, which looks up the shared upgrade instance only when it
 * runs and hides its label.
 */
#include "hub/OffText.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "standings/UpgradeCharacter.h"

namespace hub {

void OffText::OnEnable() {
    INVOKE_OWN(Off, kDelay);
}

void OffText::Off() {
    standings::UpgradeCharacter* upgrade = standings::UpgradeCharacter::Instance;
    if (upgrade && upgrade->LowCash) upgrade->LowCash->gameObject().SetActive(false);
}

}  // namespace hub
