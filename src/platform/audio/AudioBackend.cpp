/*
 * Keeps one unowned pointer to the chosen backend and falls back to a silent object while it is
 * null.
 */
#include "platform/audio/AudioBackend.h"

namespace platform {

namespace {

class SilentBackend final : public AudioBackend {
  public:
    void start(AudioSource&) override {}
    void stop(AudioSource&) override {}
};

AudioBackend* gCurrent = nullptr;

}  // namespace

AudioBackend::~AudioBackend() {
    // A backend that was already replaced leaves its successor in place.
    if (gCurrent == this) gCurrent = nullptr;
}

AudioBackend& audioBackend() {
    static SilentBackend silent;
    return gCurrent ? *gCurrent : silent;
}

void setAudioBackend(AudioBackend* backend) {
    gCurrent = backend;
}

}  // namespace platform
