/*
 * Watches which form the racer shows and, on a change, starts a timed effect that later frames
 * play out: the body's draw scale follows popScale, the puff moves with the body, and switchedAt_
 * going back to -1 ends it.
 */
#include "scenes/SwitchFeedback.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/scene/MeshRenderer.h"

namespace scenes {

using platform::GameObject;

namespace {

void setDrawScale(GameObject* body, float k) {
    if (!body) return;
    if (auto* r = body->GetComponent<platform::MeshRenderer>()) r->drawScale = k;
}

}  // namespace

float SwitchFeedback::popScale(float t) {
    if (t <= 0) return 0.6f;
    if (t >= kPopTime) return 1;
    // Out-back from 0.6 to 1: it overshoots a little before it settles.
    const float u = t / kPopTime - 1, s = 1.70158f;
    // At half time u is -0.5 and the scale about 1.035; the peak is near 1.04, at about 0.17 s.
    return 0.6f + 0.4f * (u * u * ((s + 1) * u + s) + 1);
}

void SwitchFeedback::LateUpdate() {
    game::GameManager* gm = manager.get();
    GameObject* racer = gm ? gm->MainPlayer.get() : nullptr;
    if (!racer) return;
    const double now = world().time().time;
    const std::optional<game::Form> shown = game::shownForm(*racer);
    GameObject* fx = puff.get();
    if (puffAgain_ && fx) {
        fx->SetActive(true);
        puffAgain_ = false;
    }
    // Both must be known, so the first form seen, or one after a frame with none, is not a switch.
    if (shown && form_ && *shown != *form_) {
        // A switch during a pop would otherwise leave the earlier body drawn at a part-way scale.
        setDrawScale(popped_.get(), 1);
        popped_ = racer->child(game::childIndex(*shown));
        switchedAt_ = now;
        ++switches_;
        if (platform::AudioSource* s = sound.get()) s->Play();
        if (fx) {
            fx->transform().setPosition(popped_->transform().position());
            if (fx->activeSelf()) {
                fx->SetActive(false);
                puffAgain_ = true;
            } else {
                fx->SetActive(true);
            }
        }
    }
    form_ = shown;
    if (switchedAt_ < 0) return;
    const float t = static_cast<float>(now - switchedAt_);
    setDrawScale(popped_.get(), popScale(t));
    if (fx && popped_) fx->transform().setPosition(popped_->transform().position());
    // The scale just written was 1, so the body can be let go; the puff then stays put until
    // kPuffTime.
    if (t >= kPopTime) popped_ = nullptr;
    if (t >= kPuffTime) {
        if (fx) fx->SetActive(false);
        switchedAt_ = -1;
    }
}

}  // namespace scenes
