#pragma once
// Where sound sources play: the window's audio output, or a null backend in headless runs
// and tests.
//
// The backend is told when a source's clip starts (from its beginning; a start of a source
// that plays already restarts it) and when it stops, and is updated once a frame
// (AudioSystem, render step) with the frame's wall time. When a clip that does not loop has
// played out, the backend calls AudioSource::clipEnded from that update, on the frame
// thread. Sources stop themselves when they are hidden, disabled or destroyed, so a backend
// never holds a source that is gone.
//
// One backend is current for the process: set it before building scenes. A backend that is
// destroyed while current is unset again, and the silent default takes over.
namespace platform {

class AudioSource;

class AudioBackend {
  public:
    virtual ~AudioBackend();
    virtual void start(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void update(float wallDeltaTime) { (void)wallDeltaTime; }
};

// The current backend; a silent one that plays nothing when none was set.
AudioBackend& audioBackend();
// nullptr restores the silent default. The caller keeps ownership.
void setAudioBackend(AudioBackend* backend);

}  // namespace platform
