#include "platform/window/WindowRunner.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/AudioDevice.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/FrameStats.h"
#include "platform/window/InputRouter.h"
#include "platform/window/SceneCollector.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SdkOverlay.h"
#include "platform/window/UiPainter.h"
#include "platform/window/UiRenderer.h"

namespace platform::window {

namespace {

// Seconds (unscaled: frames of a repeatable capture count whatever the machine's speed) a
// screenshot waiting for its moment may hold the end past the quit time.
constexpr double kScreenshotPatience = 60;

using Clock = std::chrono::steady_clock;

int fail(WindowReport& report, const std::string& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    report.exitCode = 2;
    report.error = why;
    return 2;
}

// Everything drawn: the window, its renderers and what they draw from, made in order.
struct View {
    GameWindow window;
    FontAtlas font;
    SceneRenderer scene;
    UiRenderer ui;
    SceneCollector collector;
    SceneFrame frame;
    UiBatch batch;
    std::optional<UiPainter> painter;
    std::optional<SdkOverlay> overlay;
};

// How long a paused loop sleeps waiting for an event before it looks again (onFrame, quit).
constexpr int kPausedWaitMs = 100;

void drawFrame(View& v, const platform::World& world, bool paused,
               const std::vector<UiPainter::PauseToggleView>& toggles) {
    int w = 0, h = 0;
    v.window.drawableSize(w, h);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int vx = 0, vy = 0, vw = 0, vh = 0;
    v.window.canvasViewport(vx, vy, vw, vh);
    if (vw > 0 && vh > 0) {
        v.collector.aspect = static_cast<float>(vw) / static_cast<float>(vh);
        v.collector.collect(world, v.frame);
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        v.scene.draw(v.frame, vw, vh);
        glDisable(GL_SCISSOR_TEST);
    }
    v.batch.begin({static_cast<float>(w), static_cast<float>(h)});
    v.painter->paint(world, v.batch);
    v.overlay->paint(world, v.batch);
    if (paused) v.painter->paintPaused(v.batch, toggles);
    v.ui.draw(v.batch, w, h);
}

}  // namespace

int runWindow(platform::World& world, const WindowOptions& options, WindowReport* out) {
    WindowReport local;
    WindowReport& report = out ? *out : local;
    report = {};

    View view;
    std::string error;
    if (!view.window.open(options.window, error)) return fail(report, options.window.program, error);
    std::optional<std::string> fontPath = FontAtlas::findFont(options.window.fontVariable);
    if (!fontPath)
        return fail(
            report, options.window.program,
            "no font for the text: install fonts-dejavu-core" +
                (options.window.fontVariable.empty() ? std::string()
                                                     : " (or set " + options.window.fontVariable + ")"));
    if (!view.font.load(*fontPath, error))
        return fail(report, options.window.program, "the font cannot be used: " + error);
    if (!view.scene.init() || !view.ui.init(view.font))
        return fail(report, options.window.program, "the window cannot draw (see above)");
    view.painter.emplace(view.font);
    view.painter->paintSprite = options.paintSprite;
    view.overlay.emplace(*view.painter);
    view.collector.shadowModels = options.shadowModels;
    view.collector.effectModel = options.effectModel;
    platform::Log::info("window: " + view.window.describe() + ", " + std::to_string(options.window.width) +
                        "x" + std::to_string(options.window.height) +
                        (view.window.samples() > 1
                             ? ", " + std::to_string(view.window.samples()) + "x multisampled"
                             : std::string()) +
                        ", font " + *fontPath);

    world.system<platform::UiSystem>().setPressTrace(
        [](const std::string& line) { platform::Log::info("press: " + line); });
    AudioMixer mixer(options.clips);
    AudioDevice audio(mixer);
    if (options.audio) report.audible = audio.open();
    if (options.start) options.start(world);

    auto& ui = world.system<platform::UiSystem>();
    if (!options.pressClip.empty())
        ui.setPressObserver(
            [&mixer, clip = options.pressClip](const platform::Button&) { mixer.play(clip); });
    auto toggleViews = [&options] {
        std::vector<UiPainter::PauseToggleView> views;
        for (const WindowOptions::PauseToggle& t : options.pauseToggles)
            views.push_back({t.label, t.on ? t.on() : false});
        return views;
    };

    InputRouter input;
    input.pauseOnFocusLoss = options.pauseOnFocusLoss;
    input.onKey = options.onKey;
    input.overlay = &*view.overlay;
    input.pausedTap = [&](platform::World& w, platform::Vec2 p) {
        std::optional<size_t> hit = UiPainter::pauseToggleAt(p, options.pauseToggles.size());
        if (!hit) return false;
        const WindowOptions::PauseToggle& t = options.pauseToggles[*hit];
        const bool now = !(t.on && t.on());
        if (t.set) t.set(w, now);
        platform::Log::info("window: " + t.label + (now ? " on" : " off"));
        if (!options.pressClip.empty()) mixer.play(options.pressClip);
        return true;
    };
    FrameStats stats;
    const unsigned long native = view.window.nativeHandle();
    const Clock::time_point began = Clock::now();
    Clock::time_point last = began;
    bool running = true;
    bool pausedShown = false;         // the pause overlay is on screen and up to date
    std::optional<double> quitSince;  // unscaled time at which the quit time was reached
    auto shootIfDue = [&](double gameTime) {
        const bool shotDue = options.screenshot && !report.screenshotWritten &&
                             gameTime >= options.screenshotAfter &&
                             (!options.screenshotWhen || options.screenshotWhen(world));
        if (!shotDue) return;
        if (options.screenshotPaused && !input.paused()) {
            input.pause(world, "the screenshot");  // the next, paused, frame is the shot
            return;
        }
        int w = 0, h = 0;
        std::vector<unsigned char> pixels = view.window.readPixels(w, h);
        report.screenshotWritten = writePng(*options.screenshot, w, h, pixels);
        if (report.screenshotWritten)
            platform::Log::info("window: wrote the screenshot " + *options.screenshot);
        else
            report.exitCode = 1;
    };
    while (running) {
        const double cpuStart = FrameStats::threadCpuMs();
        SDL_Event e;
        InputRouter::Requests asks;
        if (input.paused()) {
            // Nothing steps or draws while paused but the overlay, once and after each event; the
            // loop sleeps in the event wait.
            if (!pausedShown) {
                audio.setPaused(true);
                drawFrame(view, world, true, toggleViews());
                shootIfDue(world.time().time);
                view.window.swap();
                pausedShown = true;
            }
            if (SDL_WaitEventTimeout(&e, kPausedWaitMs)) {
                do {
                    input.handle(e, world, view.window.size(), asks);
                    if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) pausedShown = false;
                } while (SDL_PollEvent(&e));
            }
        } else {
            while (SDL_PollEvent(&e)) input.handle(e, world, view.window.size(), asks);
        }
        if (asks.toggleFullscreen) view.window.setFullscreen(!view.window.fullscreen());
        if (asks.leaveFullscreen && view.window.fullscreen()) view.window.setFullscreen(false);
        if (asks.quit) break;

        Clock::time_point now = Clock::now();
        const double gameTime0 = world.time().time;
        if (input.paused()) {
            last = now;  // going on later starts from a short frame, not the time spent paused
            FrameInfo info;
            info.frame = stats.frames();
            info.gameTime = gameTime0;
            info.wallTime = std::chrono::duration<double>(now - began).count();
            info.paused = true;
            info.nativeWindow = native;
            if (options.onFrame && !options.onFrame(world, info)) running = false;
            if (options.quitAfter && gameTime0 >= *options.quitAfter &&
                (!options.screenshot || report.screenshotWritten))
                running = false;
            continue;
        }
        if (pausedShown) {
            audio.setPaused(false);
            pausedShown = false;
        }
        float wall = options.fixedFrameTime > 0 ? options.fixedFrameTime
                                                : std::chrono::duration<float>(now - last).count();
        last = now;
        world.step(wall);
        if (ui.takePauseRequest()) input.pause(world, "the pause button");
        drawFrame(view, world, false, {});

        const double gameTime = world.time().time;
        shootIfDue(gameTime);
        view.window.swap();
        stats.record(FrameStats::threadCpuMs() - cpuStart);

        FrameInfo info;
        info.frame = stats.frames();
        info.gameTime = gameTime;
        info.wallTime = std::chrono::duration<double>(Clock::now() - began).count();
        info.paused = input.paused();
        info.nativeWindow = native;
        if (options.onFrame && !options.onFrame(world, info)) running = false;
        // A screenshot that waits for a moment (screenshotWhen) holds the end until it is taken.
        // (Not for ever: a moment that never comes ends the run a minute after the quit time.)
        const bool shotPending = (options.screenshotWhen || options.screenshotPaused) && options.screenshot &&
                                 !report.screenshotWritten &&
                                 (!quitSince || world.time().unscaledTime - *quitSince < kScreenshotPatience);
        if (options.quitAfter && gameTime >= *options.quitAfter && !quitSince)
            quitSince = world.time().unscaledTime;
        if (options.quitAfter && gameTime >= *options.quitAfter && !shotPending) running = false;
    }
    stats.setWallSeconds(std::chrono::duration<double>(Clock::now() - began).count());

    if (options.screenshot && !report.screenshotWritten && report.exitCode == 0) {
        platform::Log::error("window: the run ended before " + std::to_string(options.screenshotAfter) +
                             " s of game time" +
                             (options.screenshotWhen ? " and the moment it waited for" : "") +
                             ", so no screenshot was written");
        report.exitCode = 1;
    }
    ui.setPressTrace({});
    ui.setPressObserver({});
    report.frames = stats.frames();
    report.fps = stats.fps();
    report.frameMsP50 = stats.percentile(50);
    report.frameMsP99 = stats.percentile(99);
    if (options.printStats) std::printf("%s\n", stats.line().c_str());
    std::fflush(stdout);
    audio.close();
    return report.exitCode;
}

}  // namespace platform::window
