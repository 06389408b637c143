#include "hub/OffText.h"

namespace hub {

std::function<platform::GameObject*()> OffText::LowCash;

void OffText::OnEnable() {
    RACER_INVOKE(Off, kDelay);
}

void OffText::Off() {
    if (!LowCash) return;
    if (platform::GameObject* label = LowCash()) label->SetActive(false);
}

}  // namespace hub
