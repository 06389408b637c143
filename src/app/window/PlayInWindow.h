#pragma once
// The game in its window, as the command line asks for it (`racer` without --headless):
//
//   --level N / --levels A-B   the saved level is set to N (or A) before the scene loads
//   --autoplay                 the autopilots play through the game's own buttons and the
//                              hub's joystick, as in a headless run, until the window closes
//   --screenshot F --after S   a PNG of the window once S seconds of game time have passed
//   --after-finish S           ... once S seconds have passed since the player's racer first
//                              crossed a finish line (with --after too: once both have); the
//                              run then ends, unless --quit-after says when
//   --quit-after S             the run ends after S seconds of game time and prints
//                              "frames: N fps: X frame_ms_p50: Y frame_ms_p99: Z"
//
// Arrows and WASD drive the hub's joystick (JoystickKeys). The debug log also gets RaceTrace's
// lines (the race starting and finishing, the player's form changing). The "GamePlay" scene
// must be registered with the world; it is loaded once the window and its audio output are
// up. `openSave` runs just before that, once the window is open: a run that cannot open its
// window never touches the save. Returns the exit code (see WindowRunner.h).
#include <functional>

#include "app/CommandLine.h"
#include "content/CourseData.h"
#include "content/HubData.h"
#include "platform/core/World.h"
#include "platform/window/WindowRunner.h"

namespace app::window {

// The game's window options (gameWindowOptions) with the command line's screenshot and quit.
platform::window::WindowOptions windowOptionsFrom(const app::Options& options);
int playInWindow(platform::World& world, const app::Options& options, const content::CourseFile& courses,
                 const content::HubFile& hub, std::function<void()> openSave = {});

}  // namespace app::window
