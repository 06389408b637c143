/*
 * Opens the window and its renderers, then runs one loop that reads events, steps the world, draws
 * and swaps until something asks it to stop. The pause state held by the input router picks the
 * path of each pass: running passes poll events and go on to step and draw, paused ones wait for
 * an event and skip the step. The screenshot schedule is consulted on both paths, and it can end
 * the loop as onFrame can. Once the loop ends, the collected statistics are copied into the
 * report, whose exit code is the return value.
 */
#include "platform/window/WindowRunner.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/AudioDevice.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/FrameStats.h"
#include "platform/window/InputRouter.h"
#include "platform/window/PngEncoder.h"
#include "platform/window/ScreenshotSchedule.h"
#include "platform/window/WindowDrawing.h"

namespace platform::window {

namespace {

using Clock = std::chrono::steady_clock;

int fail(WindowReport& report, const std::string& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    report.exitCode = 2;
    report.error = why;
    return 2;
}

// Everything drawn: the window, then its renderers and what they draw from.
struct View {
    // Members are destroyed in reverse order, so the drawing goes before the window it draws into.
    GameWindow window;
    WindowDrawing drawing;
};

// How long a paused loop sleeps waiting for an event before it looks again (onFrame, quit).
constexpr int kPausedWaitMs = 100;

void drawFrame(View& v, const platform::World& world, bool paused,
               const std::vector<UiPainter::PauseToggleView>& toggles) {
    // Size and viewport are asked for again on every draw, so a resize or full-screen switch shows
    // in the next frame.
    int w = 0, h = 0;
    v.window.drawableSize(w, h);
    PixelRect viewport;
    v.window.canvasViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    v.drawing.draw(world, w, h, viewport, paused, toggles);
}

}  // namespace

int runWindow(platform::World& world, const WindowOptions& options, WindowReport* out) {
    WindowReport local;
    WindowReport& report = out ? *out : local;
    // Clears a report the caller may be reusing, so values from an earlier run can't survive an
    // early return.
    report = {};

    View view;
    std::string error;
    if (!view.window.open(options.window, error)) return fail(report, options.window.program, error);
    if (!view.drawing.init(options, error)) return fail(report, options.window.program, error);
    // The multisampled target is made now, so the line below says what the view has.
    view.drawing.target.want(options.window.samples);
    {
        int w = 0, h = 0;
        view.window.drawableSize(w, h);
        view.drawing.target.bind(w, h);
    }
    platform::Log::info("window: " + view.window.describe() + ", " + std::to_string(options.window.width) +
                        "x" + std::to_string(options.window.height) +
                        (view.drawing.target.samples() > 1
                             ? ", " + std::to_string(view.drawing.target.samples()) + "x multisampled"
                             : std::string()) +
                        ", font " + view.drawing.fontPath);

    // Declared before the device built on it, so it is destroyed after it.
    AudioMixer mixer(options.clips);
    AudioDevice audio(mixer);
    // A failed open isn't fatal: the loop runs the same and only `audible` stays false.
    if (options.audio) report.audible = audio.open();
    if (options.start) options.start(world);

    auto& ui = world.system<platform::UiSystem>();
    connectPressSound(world, options, mixer);
    // Called anew for each overlay drawing, so a setting flipped by a tap is read again on the
    // redraw.
    auto toggleViews = [&options] { return pauseToggleViews(options); };

    InputRouter input;
    connectInput(input, options, *view.drawing.overlay, mixer);
    FrameStats stats;
    const unsigned long native = view.window.nativeHandle();
    const Clock::time_point began = Clock::now();
    Clock::time_point last = began;
    bool running = true;
    bool pausedShown = false;  // the pause overlay is on screen and up to date
    ScreenshotSchedule shot(options);
    // Must run after drawing and before the swap, since a back buffer's contents are undefined
    // once swapped. A failed write sets the exit code but doesn't itself stop the loop.
    auto shootIfDue = [&] {
        if (!shot.due(world, input)) return;
        int w = 0, h = 0;
        std::vector<unsigned char> pixels = view.window.readPixels(w, h);
        shot.taken(writePng(*options.screenshot, w, h, pixels), *options.screenshot);
        report.screenshotWritten = shot.written();
        if (shot.failed()) report.exitCode = 1;
    };
    while (running) {
        const double cpuStart = FrameStats::threadCpuMs();
        const Clock::time_point frameStart = Clock::now();
        SDL_Event e;
        InputRouter::Requests asks;
        if (input.paused()) {
            // Nothing steps or draws while paused but the overlay, once and after each event; the
            // loop sleeps in the event wait.
            if (!pausedShown) {
                audio.setPaused(true);
                drawFrame(view, world, true, toggleViews());
                shootIfDue();
                view.window.swap();
                pausedShown = true;
            }
            // The wait takes the first event and the inner loop drains the rest. On a timeout
            // control still falls through, so onFrame and the schedule get their turn.
            if (SDL_WaitEventTimeout(&e, kPausedWaitMs)) {
                do {
                    input.handle(e, world, view.window.size(), asks);
                    // Pointer motion alone doesn't redraw the overlay; other events do, on the
                    // next paused pass.
                    if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) pausedShown = false;
                } while (SDL_PollEvent(&e));
            }
        } else {
            while (SDL_PollEvent(&e)) input.handle(e, world, view.window.size(), asks);
        }
        if (asks.toggleFullscreen) view.window.setFullscreen(!view.window.fullscreen());
        if (asks.leaveFullscreen && view.window.fullscreen()) view.window.setFullscreen(false);
        // Leaves before this pass steps or calls onFrame; the closing work after the loop still
        // runs.
        if (asks.quit) break;

        Clock::time_point now = Clock::now();
        const double gameTime0 = world.time().time;
        // Asked again because the events just handled may have paused or resumed the game. A pause
        // that arrived on a running pass lands here unstepped, and the overlay is drawn on the
        // next pass.
        if (input.paused()) {
            // For example, after a 30 s pause ended by a tap 40 ms into a wait, the first step
            // gets about 0.04 s.
            last = now;  // going on later starts from a short frame, not the time spent paused
            FrameInfo info;
            // Paused passes record nothing, so onFrame sees the same frame number until the game
            // goes on.
            info.frame = stats.frames();
            info.gameTime = gameTime0;
            info.wallTime = std::chrono::duration<double>(now - began).count();
            info.paused = true;
            info.nativeWindow = native;
            if (options.onFrame && !options.onFrame(world, info)) running = false;
            if (shot.mayEnd(world)) running = false;
            continue;
        }
        if (pausedShown) {
            audio.setPaused(false);
            pausedShown = false;
        }
        // With fixedFrameTime at 0.02, 50 frames hand the world 1 s in total, however long they
        // took to draw.
        float wall = options.fixedFrameTime > 0 ? options.fixedFrameTime
                                                : std::chrono::duration<float>(now - last).count();
        last = now;
        world.step(wall);
        // Checked after the step; this frame is still drawn without the overlay, though onFrame is
        // already told the game is paused.
        if (ui.takePauseRequest()) input.pause(world, "the pause button");
        drawFrame(view, world, false, {});

        const double gameTime = world.time().time;
        shootIfDue();
        view.window.swap();
        // Thread CPU time doesn't grow while the thread sleeps: 4 ms of work and 12 ms asleep in
        // the swap give 4 here and 16 for the wall time below.
        const double mainThreadMs = FrameStats::threadCpuMs() - cpuStart;
        const double frameWallMs =
            std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        // Recorded before the count is read below, so the first frame reports itself as 1.
        stats.record(mainThreadMs, frameWallMs);

        FrameInfo info;
        info.frame = stats.frames();
        info.gameTime = gameTime;
        info.wallTime = std::chrono::duration<double>(Clock::now() - began).count();
        info.paused = input.paused();
        info.nativeWindow = native;
        info.mainThreadMs = mainThreadMs;
        info.frameWallMs = frameWallMs;
        if (options.onFrame && !options.onFrame(world, info)) running = false;
        if (shot.mayEnd(world)) running = false;
    }
    // Counted from the loop's start, pauses included.
    stats.setWallSeconds(std::chrono::duration<double>(Clock::now() - began).count());

    if (std::optional<std::string> missed = shot.missed()) {
        platform::Log::error(*missed);
        report.exitCode = 1;
    }
    // The world outlives this function but the mixer doesn't, so the press sound has to be
    // unhooked before returning.
    disconnectPressSound(world);
    report.frames = stats.frames();
    report.fps = stats.fps();
    report.frameMsP50 = stats.percentile(50);
    report.frameMsP99 = stats.percentile(99);
    report.wallMsP50 = stats.wallPercentile(50);
    report.wallMsP99 = stats.wallPercentile(99);
    if (options.printStats) std::printf("%s\n", stats.line().c_str());
    std::fflush(stdout);
    audio.close();
    return report.exitCode;
}

}  // namespace platform::window
