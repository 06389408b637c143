#pragma once
// The game's side of the window: the WindowOptions every windowed run of the game starts
// from. It names the game (title, error prefix, what to do without a display, the font
// variable RACER_FONT) and fills the window's hooks with the game's glue:
//
//   clips         ClipSynth, the synthesised sound of every sound source's clip name
//   onKey         ButtonShortcuts, the keys that press the game's buttons
//   paintSprite   GameSprites, the form icons and the unlock silhouettes
//   shadowModels  the models of the racers' form bodies
//   effectModel   StockModels::effectModel, the model each effect is drawn as
//   pressClip     "Click", the click of every button
//   pauseToggles  the pause overlay's "Music" setting (MusicSetting)
//
// It also defines the game's models (content::StockModels) so the window can draw them.
#include "platform/window/WindowRunner.h"

namespace app::window {

platform::window::WindowOptions gameWindowOptions();

}  // namespace app::window
