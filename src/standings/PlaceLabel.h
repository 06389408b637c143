#pragma once
// PlaceLabel: the player's live place during the race ("1st", "2nd", ...), read every frame
// from the racer's DistanceCounter (RaceManager keeps it current) and written into a label.
// It is empty outside the run (before the start and after the player's finish).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace standings {

class PlaceLabel : public platform::Component {
  public:
    platform::Ref<platform::GameObject> racer;  // the racer whose place is shown (scene-set)
    platform::Ref<platform::Text> label;        // where it is shown (scene-set)

    void Update() override;

    // 1 → "1st", 2 → "2nd", 3 → "3rd", 4 → "4th", 11 → "11th", 22 → "22nd"; "" below 1.
    static std::string ordinal(int place);
};

}  // namespace standings
