#include "hub/OffMe.h"

#include "platform/core/GameObject.h"

namespace hub {

void OffMe::OnEnable() {
    RACER_INVOKE(OffParicles, kDelay);
}

void OffMe::OffParicles() {
    gameObject().SetActive(false);
}

}  // namespace hub
