/*
 * Points the Refs copied during a template copy at the copied targets, using a per-thread chain of
 * nested contexts linked through previous_.
 */
#include "platform/core/Ref.h"

namespace platform {

namespace {
thread_local CloneContext* gActive = nullptr;
}

CloneContext::CloneContext() : previous_(gActive) {
    gActive = this;
}
CloneContext::~CloneContext() {
    gActive = previous_;
}
CloneContext* CloneContext::active() {
    return gActive;
}

void CloneContext::remapAll() {
    for (RefBase* r : refs_) {
        Object* target = r->object();
        if (!target) continue;
        auto it = map_.find(target);
        // A target outside the copied subtree has no entry, so its Ref keeps pointing at the
        // original.
        if (it != map_.end()) r->live_ = it->second->liveness();
    }
    refs_.clear();
}

}  // namespace platform
