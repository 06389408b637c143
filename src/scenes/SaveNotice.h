#pragma once
// A line across the top of the screen, over the race and the hub, while the player's progress
// is not being saved: the save cannot be written now (it waits in memory), or this run does not
// write it at all (another copy of the game holds it, or a newer version wrote it). A player must
// not believe a run is kept when it is not; the log says why.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace scenes {

class SaveNotice : public platform::Component {
  public:
    platform::Ref<platform::Text> Line;  // shown while there is something to say

    void Update() override;

    // The words for a saving state; empty while saving works.
    static std::string textFor(platform::Store::Saving saving);
    // Its own canvas under `parent`, built last so it draws over the others.
    static SaveNotice& build(platform::GameObject& parent);
};

}  // namespace scenes
