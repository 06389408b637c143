/*
 * Compares the manager's race state with two one-way latches late in each frame, so each banner is
 * raised once per component. The GO banner's start time also says whether its animation is
 * running, and -1 means idle.
 */
#include "scenes/RaceBanner.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace scenes {

using platform::GameObject;

void RaceBanner::LateUpdate() {
    game::GameManager* gm = manager.get();
    if (!gm) return;
    const double now = world().time().time;
    if (gm->raceBegan() && !began_) {
        began_ = true;
        goAt_ = now;
        if (GameObject* g = go.get()) g->SetActive(true);
    }
    if (GameObject* g = go.get(); g && goAt_ >= 0) {
        const float t = static_cast<float>(now - goAt_);
        // In big, settling to its size in a fifth of a second; fading out over the last third.
        const float k = t < 0.2f ? 1.6f - 3 * t : 1.0f;
        g->transform().setLocalScale({k, k, 1});
        // With kGoTime at 1.2, alpha is held at 1 until t = 0.8, then falls to 0.5 at t = 1.0.
        if (auto* text = g->GetComponent<platform::Text>())
            text->color.a = std::clamp((kGoTime - t) / (kGoTime / 3), 0.0f, 1.0f);
        // Finishing early also ends GO, before FINISH is raised below.
        if (t >= kGoTime || gm->levelFinished()) {
            g->SetActive(false);
            goAt_ = -1;
        }
    }
    if (gm->levelFinished() && !finished_) {
        finished_ = true;
        if (GameObject* f = finish.get()) f->SetActive(true);
    }
    if (GameObject* f = finish.get(); f && finished_ && gm->RankPanel && gm->RankPanel->activeSelf())
        f->SetActive(false);
}

}  // namespace scenes
