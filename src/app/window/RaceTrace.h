#pragma once
// Debug-log lines of what a windowed race shows, so a log (--log FILE) of a played race reads
// as the player saw it, alongside the "press: ..." lines of the buttons pressed:
//
//   "race: level N starts"                  the run begins (the start sequence has ended)
//   "race: the player's racer is a <Form>"  another form's body is shown
//   "race: level N finished"                the player's racer reached the finish
//
// It only reads the scene once a frame (GameManager's shared instance and the player's
// racer object), like the renderer; a new scene life starts it afresh.
#include <optional>
#include <string>

#include "game/FormTable.h"

namespace app::window {

class RaceTrace {
  public:
    // Looks at the race (through GameManager::Instance) after a frame and writes a line for
    // each change since the last look.
    void observe();
    // Races finished and moved on from (the scene life after the finish has ended: the next
    // race, or the hub's run button), as a headless run counts them.
    int racesMovedOn() const { return movedOn_; }

  private:
    platform::Ref<game::GameManager> scene_;  // the GameManager of the scene life being watched
    bool finished_ = false;                   // that scene life's race was finished
    int movedOn_ = 0;
    bool racing_ = false;
    std::optional<game::Form> form_;
};

}  // namespace app::window
