#pragma once
// What every window of the game draws and how it routes input, apart from the window itself
// and its frame loop: the desktop window (WindowRunner.cpp, SDL2) and the browser's page
// (browser/BrowserRunner.cpp) both build one and call it each frame, so the picture, the
// overlays and the pause toggles are the same code on both.
//
//   WindowDrawing drawing;
//   if (!drawing.init(options, error)) ...            // the font, the renderers, the hooks
//   drawing.draw(world, drawable, viewport, paused, pauseToggleViews(options));
//
// connectInput and connectPressSound fill an InputRouter and the UI's press observer from the
// window options (the game's keys, the SDK overlay, the pause overlay's toggles and the
// button click sound).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/InputRouter.h"
#include "platform/window/SceneCollector.h"
#include "platform/window/SceneFrame.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SceneTarget.h"
#include "platform/window/SdkOverlay.h"
#include "platform/window/UiBatch.h"
#include "platform/window/UiPainter.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/WindowRunner.h"

namespace platform::window {

struct WindowDrawing {
    FontAtlas font;
    std::string fontPath;
    SceneRenderer scene;
    // Where the 3-D view is drawn when it is multisampled offscreen (the desktop window asks
    // for it; the browser's canvas multisamples itself and leaves it unused).
    SceneTarget target;
    // Whether putting the target's samples over the sky failed once: from then on the sky is
    // drawn behind the solids and the target resolved by a blit.
    bool compositeFailed = false;
    UiRenderer ui;
    SceneCollector collector;
    SceneFrame frame;
    UiBatch batch;
    std::optional<UiPainter> painter;
    std::optional<SdkOverlay> overlay;

    // Finds and loads the font and builds the renderers (the GL context must be current);
    // false with `error` set to one sentence when the window cannot draw.
    bool init(const WindowOptions& options, std::string& error);
    // One frame into the drawable area of `width` x `height` pixels: the scene inside the
    // portrait canvas's `viewport` (black bars around it; through `target` when it has one),
    // the user interface, the SDK overlay, and the pause overlay with its toggles when paused.
    void draw(const platform::World& world, int width, int height, PixelRect viewport, bool paused,
              const std::vector<UiPainter::PauseToggleView>& toggles);
};

// The pause overlay's toggles as they stand now.
std::vector<UiPainter::PauseToggleView> pauseToggleViews(const WindowOptions& options);

// The router's settings from the options; a tap on a pause toggle flips it (with the click
// sound). `options`, `overlay` and `mixer` must outlive the router.
void connectInput(InputRouter& input, const WindowOptions& options, const SdkOverlay& overlay,
                  AudioMixer& mixer);

// Every press of a button logs a "press: ..." line and plays the options' click sound, until
// disconnectPressSound.
void connectPressSound(platform::World& world, const WindowOptions& options, AudioMixer& mixer);
void disconnectPressSound(platform::World& world);

}  // namespace platform::window
