/*
 * Keeps a play flag and a clock that Update advances by game time; disabling resets both, so an
 * effect shown again never resumes midway.
 */
#include "platform/scene/ParticleEffect.h"

#include "platform/core/World.h"

namespace platform {

void ParticleEffect::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    time_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
    time_ = 0;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
}

void ParticleEffect::Update() {
    if (!playing_) return;
    time_ += world().time().deltaTime;
    if (!loop && time_ >= duration) Stop();
}

}  // namespace platform
