/*
 * Looks up the backend on each render, so a replacement gets the next update.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"

namespace platform {

void AudioSystem::onRender(World& world) {
    audioBackend().update(world.time().unscaledDeltaTime);
}

}  // namespace platform
