/*
 * Loads the font and builds the renderers once, then draws each frame as the 3-D view inside the
 * viewport with the interface over the whole window. The view goes straight into the window,
 * through the multisampled target with the sky added as its samples are averaged, or through the
 * target and a blit. The free functions tie input and button presses to the same options.
 */
#include "platform/window/WindowDrawing.h"

#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Gl.h"

namespace platform::window {

bool WindowDrawing::init(const WindowOptions& options, std::string& error) {
    std::optional<std::string> found = FontAtlas::findFont(options.window.fontVariable);
    if (!found) {
        error = "no font for the text: install fonts-dejavu-core" +
                (options.window.fontVariable.empty() ? std::string()
                                                     : " (or set " + options.window.fontVariable + ")");
        return false;
    }
    fontPath = *found;
    std::string why;
    if (!font.load(fontPath, why)) {
        error = "the font cannot be used: " + why;
        return false;
    }
    if (!scene.init() || !ui.init(font)) {
        error = "the window cannot draw (see above)";
        return false;
    }
    // The painter keeps a reference to the font and the overlay one to the painter, hence this
    // order.
    painter.emplace(font);
    painter->paintSprite = options.paintSprite;
    overlay.emplace(*painter);
    collector.shadowModels = options.shadowModels;
    collector.effectModel = options.effectModel;
    return true;
}

void WindowDrawing::draw(const platform::World& world, int width, int height, PixelRect viewport, bool paused,
                         const std::vector<UiPainter::PauseToggleView>& toggles) {
    const bool view = viewport.width > 0 && viewport.height > 0;
    // bind() also chooses where the clears below land: the target on success, the window's
    // framebuffer on failure.
    const bool offscreen = view && target.bind(width, height);
    // A target a shader can read gets no sky: the pass that averages its samples puts the sky
    // behind them, which costs a software renderer far less than the sky drawn behind the
    // solids, depth-tested at every sample of every pixel.
    bool composite = offscreen && target.colorTexture() != 0 && !compositeFailed;
    const bool bars = viewport.x > 0 || viewport.y > 0 || viewport.width < width || viewport.height < height;
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so both are reset before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Alpha 0 leaves samples no solid covers empty, so the sky can show through them in the
    // composite pass.
    glClearColor(0, 0, 0, composite ? 0 : 1);
    if (!offscreen || composite) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The sky covers every pixel of the view, so the target needs only its depth cleared.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Composite and resolve fill only the viewport, so the bars would otherwise keep old pixels.
    // In a 1000 x 800 window, a viewport 450 wide at x = 275 leaves bars 275 wide on both sides.
    if (offscreen && bars) {
        // The window, only where the view leaves bars.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        target.bind(width, height);
    }

    if (view) {
        // Set before collect() runs; `view` guarantees a height above zero for the division.
        collector.aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
        collector.collect(world, frame);
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        scene.draw(frame, viewport.width, viewport.height, !composite);
        if (composite) {
            // Viewport and scissor are still those of the view, which keeps the composite out of
            // the bars.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (!scene.composite(frame, viewport.width, viewport.height, target.colorTexture(),
                                 target.samples())) {
                // This frame's view is put in by the blit, without its sky; the next ones are
                // drawn with the sky behind the solids.
                compositeFailed = true;
                // Clearing the local flag sends this same frame on to resolve() below.
                composite = false;
                target.bind(width, height);
            }
        }
        glDisable(GL_SCISSOR_TEST);
        if (offscreen && !composite) target.resolve(viewport);
    }
    // By now the window's framebuffer is bound on every route the view can take, so the interface
    // is drawn there without multisampling. The batch is drawn in the order it is filled, which
    // puts the pause overlay on top.
    batch.begin({static_cast<float>(width), static_cast<float>(height)});
    painter->paint(world, batch);
    overlay->paint(world, batch);
    if (paused) painter->paintPaused(batch, toggles);
    ui.draw(batch, width, height);
}

std::vector<UiPainter::PauseToggleView> pauseToggleViews(const WindowOptions& options) {
    std::vector<UiPainter::PauseToggleView> views;
    // Views keep the order of the options, because a tap is matched to its toggle by index.
    for (const WindowOptions::PauseToggle& t : options.pauseToggles)
        views.push_back({t.label, t.on ? t.on() : false});
    return views;
}

void connectInput(InputRouter& input, const WindowOptions& options, const SdkOverlay& overlay,
                  AudioMixer& mixer) {
    input.pauseOnFocusLoss = options.pauseOnFocusLoss;
    input.onKey = options.onKey;
    input.overlay = &overlay;
    input.pausedTap = [&options, &mixer](platform::World& w, platform::Vec2 p) {
        std::optional<size_t> hit = UiPainter::pauseToggleAt(p, options.pauseToggles.size());
        if (!hit) return false;
        const WindowOptions::PauseToggle& t = options.pauseToggles[*hit];
        // The new state is the opposite of the one read now; a toggle without `on` reads as off,
        // so a tap on it gives true.
        const bool now = !(t.on && t.on());
        if (t.set) t.set(w, now);
        platform::Log::info("window: " + t.label + (now ? " on" : " off"));
        if (!options.pressClip.empty()) mixer.play(options.pressClip);
        return true;
    };
}

// The observer holds its own copy of the clip name but only a reference to the mixer, so
// disconnect before the mixer is destroyed.
void connectPressSound(platform::World& world, const WindowOptions& options, AudioMixer& mixer) {
    auto& ui = world.system<platform::UiSystem>();
    ui.setPressTrace([](const std::string& line) { platform::Log::info("press: " + line); });
    if (!options.pressClip.empty())
        ui.setPressObserver(
            [&mixer, clip = options.pressClip](const platform::Button&) { mixer.play(clip); });
}

void disconnectPressSound(platform::World& world) {
    auto& ui = world.system<platform::UiSystem>();
    // Empty functions replace both hooks, whether or not a click sound was set.
    ui.setPressTrace({});
    ui.setPressObserver({});
}

}  // namespace platform::window
