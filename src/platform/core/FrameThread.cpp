/*
 * Collects work from several threads in one mutex-guarded queue and runs it in posting order when
 * drained.
 */
#include "platform/core/FrameThread.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void FrameThread::post(std::function<void()> work) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(work));
}

int FrameThread::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(gMutex);
        // Swapped out so the work runs unlocked: it may call post() itself without deadlock, and
        // what it adds waits for the next drain.
        batch.swap(gQueue);
    }
    for (auto& w : batch) w();
    return static_cast<int>(batch.size());
}

int FrameThread::pending() {
    std::lock_guard lock(gMutex);
    return static_cast<int>(gQueue.size());
}

}  // namespace platform
