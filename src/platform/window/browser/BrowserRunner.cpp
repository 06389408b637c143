// The windowed frame loop in the browser (the WebAssembly build): runWindow of WindowRunner.h
// on the page's canvas. The same world step, scene and UI renderers, mixer and input routing
// as the desktop loop; what differs is around them:
//
//   - the loop runs on the browser's animation frames (emscripten_set_main_loop): runWindow
//     hands the page's thread back to the browser and never returns (the caller's frame, and
//     so the objects it holds, stays as it was: emscripten unwinds no C++ destructors here);
//     --quit-after ends the loop and prints the statistics line;
//   - the page going hidden pauses the game (as the desktop window's losing focus does) and
//     holds the sound; the person taps to go on; while paused nothing steps and the pause
//     overlay is drawn again only after an event (the browser still calls every frame);
//   - after every frame the save folder is written to the browser's storage if a file in it
//     changed (BrowserStorage);
//   - a frame's time is the page thread's wall time for it (a browser gives a page no CPU
//     clock), and the first frame is marked for the page (Module.racerFirstFrameMs);
//   - a screenshot (--screenshot NAME with its moment) is taken at the frame the desktop would
//     take it (ScreenshotSchedule), read from the canvas and encoded as on the desktop, and
//     handed to the person as a download of the page named after NAME's plain base name
//     (DownloadName: the name comes from the page's address). What ends a desktop run ends the
//     page's loop alike: its last frame stays on the canvas.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <optional>

#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/DownloadName.h"
#include "platform/window/FrameStats.h"
#include "platform/window/InputRouter.h"
#include "platform/window/PngEncoder.h"
#include "platform/window/ScreenshotSchedule.h"
#include "platform/window/WindowDrawing.h"
#include "platform/window/WindowRunner.h"
#include "platform/window/browser/BrowserAudio.h"
#include "platform/window/browser/BrowserCanvas.h"
#include "platform/window/browser/BrowserDownload.h"
#include "platform/window/browser/BrowserInput.h"
#include "platform/window/browser/BrowserStorage.h"

namespace platform::window {

namespace {

// clang-format off
EM_JS(void, browserMarkFirstFrame, (), {
    Module.racerFirstFrameMs = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// clang-format on

int fail(WindowReport& report, const std::string& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    report.exitCode = 2;
    report.error = why;
    return 2;
}

// Everything one page's game needs from frame to frame; made once, kept for the page's life.
struct Loop {
    Loop(platform::World& w, const WindowOptions& o, WindowReport& r)
        : world(w), options(o), report(r), shot(options), mixer(o.clips), audio(mixer) {}

    platform::World& world;
    WindowOptions options;
    WindowReport& report;
    ScreenshotSchedule shot;  // of `options`, the loop's own copy
    BrowserCanvas canvas;
    WindowDrawing drawing;
    AudioMixer mixer;
    BrowserAudio audio;
    InputRouter input;
    std::optional<BrowserInput> events;
    BrowserStorage storage;
    FrameStats stats;
    double began = 0;  // ms, the page's clock
    double last = 0;
    bool hidden = false;
    bool pausedShown = false;  // the pause overlay is on screen and up to date
};

void drawFrame(Loop& v, bool paused) {
    int w = 0, h = 0;
    v.canvas.drawableSize(w, h);
    PixelRect viewport;
    v.canvas.canvasViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    v.drawing.draw(v.world, w, h, viewport, paused,
                   paused ? pauseToggleViews(v.options) : std::vector<UiPainter::PauseToggleView>{});
}

// The frame just drawn as the screenshot's download, when it is due.
void shootIfDue(Loop& v) {
    if (!v.shot.due(v.world, v.input)) return;
    const std::string name = downloadName(*v.options.screenshot, ".png");
    int w = 0, h = 0;
    const std::vector<unsigned char> pixels = v.canvas.readPixels(w, h);
    const std::vector<unsigned char> png = encodePng(w, h, pixels);
    std::string error;
    bool written = false;
    if (png.empty())
        platform::Log::error("window: no picture to write to " + name);
    else if (!(written = offerDownload(name, "image/png", png, error)))
        platform::Log::error("window: the page could not offer the screenshot " + name + " as a download (" +
                             error + ")");
    v.shot.taken(written, name);
    v.report.screenshotWritten = v.shot.written();
    if (v.shot.failed()) v.report.exitCode = 1;
}

void finish(Loop& v) {
    emscripten_cancel_main_loop();
    if (std::optional<std::string> missed = v.shot.missed()) {
        platform::Log::error(*missed);
        v.report.exitCode = 1;
    }
    v.stats.setWallSeconds((emscripten_get_now() - v.began) / 1000.0);
    disconnectPressSound(v.world);
    v.report.frames = v.stats.frames();
    v.report.fps = v.stats.fps();
    v.report.frameMsP50 = v.stats.percentile(50);
    v.report.frameMsP99 = v.stats.percentile(99);
    if (v.options.printStats) std::printf("%s\n", v.stats.line().c_str());
    std::fflush(stdout);
    v.storage.syncNow();
    v.audio.close();
}

void frameOf(void* self) {
    Loop& v = *static_cast<Loop*>(self);
    const double start = emscripten_get_now();
    v.canvas.fit();
    InputRouter::Requests asks;  // quit and full screen are the browser's own
    for (const SDL_Event& e : v.events->take()) {
        v.input.handle(e, v.world, v.canvas.size(), asks);
        if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) v.pausedShown = false;
    }
    if (std::optional<bool> hidden = v.events->takeVisibilityChange()) {
        v.hidden = *hidden;
        if (v.hidden) {
            if (v.options.pauseOnFocusLoss) v.input.pause(v.world, "the page was hidden");
            v.storage.syncNow();
        }
        v.pausedShown = false;
    }

    FrameInfo info;
    info.gameTime = v.world.time().time;
    info.paused = v.input.paused();
    if (v.input.paused()) {
        // Nothing steps while paused; the overlay is drawn once and again after each event.
        if (!v.pausedShown) {
            v.audio.suspend();
            drawFrame(v, true);
            shootIfDue(v);
            v.pausedShown = true;
        }
        v.last = start;  // going on later starts from a short frame, not the time spent paused
        info.frame = v.stats.frames();
        info.wallTime = (start - v.began) / 1000.0;
        bool running = !v.options.onFrame || v.options.onFrame(v.world, info);
        if (v.shot.mayEnd(v.world)) running = false;
        v.storage.syncIfChanged();
        if (!running) finish(v);
        return;
    }
    if (v.pausedShown || (v.audio.running() == false && v.events->interacted() && !v.hidden)) {
        v.audio.resume();
        v.pausedShown = false;
    }

    const float wall = v.options.fixedFrameTime > 0 ? v.options.fixedFrameTime
                                                    : static_cast<float>((start - v.last) / 1000.0);
    v.last = start;
    v.world.step(wall);
    if (v.world.system<platform::UiSystem>().takePauseRequest()) v.input.pause(v.world, "the pause button");
    drawFrame(v, false);
    shootIfDue(v);
    v.stats.record(emscripten_get_now() - start);
    if (v.stats.frames() == 1) browserMarkFirstFrame();

    info.frame = v.stats.frames();
    info.gameTime = v.world.time().time;
    info.wallTime = (emscripten_get_now() - v.began) / 1000.0;
    info.paused = v.input.paused();
    bool running = !v.options.onFrame || v.options.onFrame(v.world, info);
    if (v.shot.mayEnd(v.world)) running = false;
    v.storage.syncIfChanged();
    if (!running) finish(v);
}

}  // namespace

int runWindow(platform::World& world, const WindowOptions& options, WindowReport* out) {
    static WindowReport local;
    WindowReport& report = out ? *out : local;
    report = {};
    // Made once for the page and never destroyed: the browser calls its frames until the page goes.
    Loop* loop = new Loop(world, options, report);
    Loop& v = *loop;
    std::string error;
    if (!v.canvas.open(options.window, error)) return fail(report, options.window.program, error);
    if (!v.drawing.init(options, error)) return fail(report, options.window.program, error);
    int w = 0, h = 0;
    v.canvas.drawableSize(w, h);
    platform::Log::info("window: " + v.canvas.describe() + ", " + std::to_string(w) + "x" +
                        std::to_string(h) + ", font " + v.drawing.fontPath);

    if (options.audio) report.audible = v.audio.open();
    if (options.start) options.start(world);
    // The loop's own copy of the options: the hooks below hold on to it for the page's life.
    connectPressSound(world, v.options, v.mixer);
    connectInput(v.input, v.options, *v.drawing.overlay, v.mixer);
    v.events.emplace();
    v.began = v.last = emscripten_get_now();
    // On the browser's animation frames; does not return.
    emscripten_set_main_loop_arg(frameOf, loop, 0, 1);
    return 0;
}

}  // namespace platform::window
