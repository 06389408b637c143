#pragma once
// Owns and advances the tweens of one world (see Tween.h for their semantics).
//
// Tweens advance in creation order in the tween step (frame step 6) by the frame's game
// time. A completion operation may start new tweens (they first advance in the next frame)
// or cancel others; tweens whose object is destroyed are dropped at once and forgotten when
// the object's memory is released at the end of the frame.
#include <memory>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/World.h"

namespace platform {

class TweenSystem : public WorldSystem {
  public:
    Tween& add(GameObject& object, Tween::Property property, Vec3 to, float duration);
    void cancel(const GameObject& object);
    bool isTweening(const GameObject& object) const;
    // Tweens alive (running or waiting out their delay).
    size_t count() const;

    void onTweens(World& world, float deltaTime) override;
    void onObjectDestroyed(World& world, GameObject& object) override;

  private:
    void sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    bool advancing_ = false;
};

}  // namespace platform
