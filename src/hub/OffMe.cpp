/*
 * Each enabling schedules one delayed call that deactivates the object again.
 */
#include "hub/OffMe.h"

#include "platform/core/GameObject.h"

namespace hub {

void OffMe::OnEnable() {
    INVOKE_OWN(OffParicles, kDelay);
}

void OffMe::OffParicles() {
    gameObject().SetActive(false);
}

}  // namespace hub
