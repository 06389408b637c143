#pragma once
// Work posted from other threads (web requests, SDK callbacks) to run on the frame thread.
// The world drains the queue once per frame, in its input step.
#include <functional>

namespace platform {

class FrameThread {
  public:
    static void post(std::function<void()> work);  // any thread
    static int drain();                            // frame thread; returns how many ran
    static int pending();
};

}  // namespace platform
