#pragma once
// The windowed frame loop: opens the window and the audio output, then every frame turns the
// window's events into input, steps the world by the frame's wall time (World caps it and
// scales it by the game time scale), draws the scene's visible components and the user
// interface, and shows the frame.
//
// Paused (P, the game's pause button through UiSystem::requestPause, or the window losing
// its focus) the loop neither steps the world nor draws: it shows the pause overlay once,
// holds the audio output and sleeps in SDL's event wait, redrawing only when an event comes,
// so a paused game costs next to no processor time. onFrame still runs after each wait.
//
//   platform::window::WindowOptions options;
//   options.start = [](platform::World& w) { w.loadScene("Main"); };
//   return platform::window::runWindow(world, options);
//
// The renderer and the audio output only read the scene; nothing in the game calls them. The
// window knows no game: what a game adds (its sounds, key shortcuts, pictures, which models
// cast shadows, what an effect looks like) comes in through the hooks of WindowOptions.
// Exit codes: 0 after a normal end (the window closed or --quit-after), 1 when a requested
// screenshot could not be written, 2 when no window can be opened (no display, no usable
// OpenGL, no font): one clear line on stderr then says what to do instead.
#include <SDL.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/window/AudioClip.h"
#include "platform/window/GameWindow.h"
#include "platform/window/UiPainter.h"

namespace platform::window {

struct FrameInfo {
    long frame = 0;       // frames drawn so far, this one included
    double gameTime = 0;  // the world's game time after this frame
    double wallTime = 0;  // seconds since the loop began
    bool paused = false;
    unsigned long nativeWindow = 0;  // the X11 window id where there is one (for test drivers)
    double mainThreadMs = 0;         // this frame's main-thread CPU time (see FrameStats)
    double frameWallMs = 0;          // this frame's wall-clock time, its swap included
};

struct WindowOptions {
    WindowConfig window;
    std::optional<std::string> screenshot;  // written once game time reaches screenshotAfter
    double screenshotAfter = 0;
    // When set, the screenshot also waits for the first frame (at or after screenshotAfter) in
    // which this holds, for a moment that game time cannot name (a full-screen ad holds the
    // game's clock); the quit waits for that screenshot.
    std::function<bool(const platform::World&)> screenshotWhen;
    // The screenshot shows the pause overlay: the game pauses once its moment has come, as the
    // pause button does, and the paused frame is written.
    bool screenshotPaused = false;
    std::optional<double> quitAfter;  // game seconds, then the loop ends
    // Above 0: each frame advances exactly this much wall time, however long it took to draw
    // (repeatable captures and tests); 0: the real time between frames.
    float fixedFrameTime = 0;
    bool audio = true;
    bool pauseOnFocusLoss = true;
    bool printStats = true;  // the frame statistics line on stdout at the end
    // Runs once the window, renderer and audio are ready, before the first frame: load the
    // first scene here so its sounds start on the window's audio output.
    std::function<void(platform::World&)> start;
    // Runs after every frame is shown; returning false ends the loop.
    std::function<bool(platform::World&, const FrameInfo&)> onFrame;

    // What the game adds: the clips its sound sources name (silence without), its keyboard
    // shortcuts (InputRouter::onKey), its own pictures (UiPainter::paintSprite), the models
    // that cast a blob shadow and the model each effect is drawn as (SceneCollector).
    ClipSource clips;
    std::function<void(platform::World&, SDL_Keycode)> onKey;
    std::function<bool(UiBatch&, const UiPainter::SpriteBox&)> paintSprite;
    std::set<std::string, std::less<>> shadowModels;
    std::function<std::string(const std::string&)> effectModel;
    // The clip played once on every button press (a click); none when empty.
    std::string pressClip;
    // Settings on the pause overlay: a label ("Music"), whether it is on, and what flipping
    // it does (the game saves it). A tap on one flips it; a tap elsewhere goes on.
    struct PauseToggle {
        std::string label;
        std::function<bool()> on;
        std::function<void(platform::World&, bool)> set;
    };
    std::vector<PauseToggle> pauseToggles;
};

struct WindowReport {
    int exitCode = 0;
    long frames = 0;
    double fps = 0;
    double frameMsP50 = 0;
    double frameMsP99 = 0;
    double wallMsP50 = 0;
    double wallMsP99 = 0;
    bool screenshotWritten = false;
    bool audible = false;
    std::string error;  // why the window could not run, when exitCode is 2
};

int runWindow(platform::World& world, const WindowOptions& options, WindowReport* report = nullptr);

}  // namespace platform::window
