/*
 * Answers a trigger contact in two separate steps: the visual burst for whatever collider entered,
 * then the sound, which depends on the tag of the entering object.
 */
#include "vehicle/BaloonHit.h"

#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/MeshRenderer.h"

namespace vehicle {

void BaloonHit::OnTriggerEnter(platform::Collider& other) {
    // Only an object tagged as a balloon bursts.
    if (!gameObject().CompareTag("Baloon")) return;
    // An empty Baloon reference skips only the visuals; the sound check below still runs.
    if (platform::GameObject* b = Baloon.get()) {
        if (auto* mesh = b->GetComponent<platform::MeshRenderer>()) mesh->setEnabled(false);
        if (b->childCount() > 0) b->child(0)->SetActive(true);
    }
    if (other.gameObject().CompareTag("PDrill")) {
        game::GameManager* gm = game::GameManager::Instance.get();
        if (gm && gm->BaloonSound) gm->BaloonSound->Play();
    }
}

}  // namespace vehicle
