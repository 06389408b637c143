#pragma once
// The start sequence that runs after the play press (GameManager::StopAnimation): the card
// panel is up and the shuffle sound plays; every rival is shown as a runner; 1.5 s later the
// three cards turn, 0.5 s apart, into the level's form buttons (LevelButtons.h); then the
// shuffle stops, the footsteps start and the run begins. Play press to run start: 2.5 s of
// game time, so a time scale of 0 holds it.
//
// The saved level is read once, at the first step; a level outside 0..19 reveals nothing and
// never starts the run. The sequence belongs to the GameManager that started it, so a reload
// ends it with the scene.
#include "platform/core/Sequence.h"

namespace game {

class GameManager;

class StartSequence {
  public:
    static platform::Sequence run(GameManager& gm);
};

}  // namespace game
