#include "platform/window/GameWindow.h"

#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/window/PixelReadback.h"

// Last: it brings in X11's headers, whose macros (None, Bool, ...) clash with ordinary names.
#include <SDL_syswm.h>

// The leak checker of sanitizer builds reads this: libdbus, which SDL uses for the screen
// saver and input methods, keeps one buffer for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace platform::window {

namespace {

// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The attributes are SDL's global state and last until changed, so every one that differs between
// the two kinds is set on each call: core 3.3 or ES 3.0. Returns null when the driver refuses.
SDL_GLContext makeContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

std::string GameWindow::displayProblem(const std::string& advice) {
#if defined(__linux__)
    // One of the three is enough to go on. SDL_VIDEODRIVER counts because it can choose a driver
    // that needs no display server. An empty result means no problem was found.
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER"))
        return "there is no display to open the game window on (DISPLAY is not set)" +
               (advice.empty() ? std::string() : ". " + advice);
#else
    (void)advice;
#endif
    return {};
}

bool GameWindow::open(const WindowConfig& config, std::string& error) {
    if (std::string problem = displayProblem(config.noWindowAdvice); !problem.empty()) {
        error = problem;
        return false;
    }
    // Set before the video starts, so they apply from the beginning: the window does not ask the
    // desktop to suspend its compositor, and mouse input does not also arrive as touch events.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("the game window cannot be opened: ") + SDL_GetError() +
                (config.noWindowAdvice.empty() ? std::string() : ". " + config.noWindowAdvice);
        return false;
    }
    // These must be set before the window is created, since its pixel format is chosen from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The window's own picture is single-sampled: the 3-D view is multisampled offscreen
    // (SceneTarget) and the interface smooths its own edges.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    createWindowAndContext(config);
    // The window is tested first because without one no context was tried. The SDL error is read
    // before close(), whose own SDL calls might replace it.
    if (!window_) {
        error = std::string("the game window cannot be created: ") + SDL_GetError();
        close();
        return false;
    }
    if (!context_) {
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError() +
                " (software rendering needs the Mesa package libgl1-mesa-dri)";
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(window_, 135, 240);
    return true;
}

void GameWindow::createWindowAndContext(const WindowConfig& config) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (window_) {
        context_ = makeContext(window_, false);
        // Falls back to OpenGL ES only when desktop OpenGL fails, and notes it in gles_ for
        // describe(). If both fail, context_ stays null and open() reports the error of the second
        // attempt.
        if (!context_) {
            context_ = makeContext(window_, true);
            gles_ = context_ != nullptr;
        }
    }
}

// The context goes before the window it draws to. Resetting the pointers makes a second call do
// nothing, and lets open() call this after a partial failure.
void GameWindow::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL's video stays up for the rest of the process, connected to the display it found
    // first (a later window opens at once): shutting it down unloads the X11 and GL driver
    // libraries, whose own small allocations would then show under the leak checker as
    // leaks nobody can name.
}

platform::Vec2 GameWindow::size() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Measured in pixels, where size() uses window units: on a display scaled by two, a window 540
// units wide may have 1080 pixels. Viewports and readback need this one.
void GameWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Scales the canvas's reference size to the drawable, rounds to whole pixels and splits the rest
// evenly on both sides. If the canvas comes out 1080 wide in a drawable of 1920, x is (1920 -
// 1080) / 2 = 420.
void GameWindow::canvasViewport(int& x, int& y, int& width, int& height) const {
    int w = 0, h = 0;
    drawableSize(w, h);
    platform::Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    float s = platform::Canvas::scaleFactor(size);
    width = static_cast<int>(platform::Canvas::kReferenceSize.x * s + 0.5f);
    height = static_cast<int>(platform::Canvas::kReferenceSize.y * s + 0.5f);
    x = (w - width) / 2;
    y = (h - height) / 2;
}

void GameWindow::setFullscreen(bool on) {
    // The desktop kind of fullscreen covers the screen without changing the display's resolution.
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GameWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// width and height are outputs in pixels, both 0 without a window, and describe the returned bytes
// for writePng().
std::vector<unsigned char> GameWindow::readPixels(int& width, int& height) const {
    drawableSize(width, height);
    return readWindowPixels(width, height);
}

// Asks the current context, so it belongs after a successful open(). A string the driver does not
// give appears as "?".
std::string GameWindow::describe() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(gles_ ? "OpenGL ES " : "OpenGL ") + (version ? version : "?") + " (" +
           (renderer ? renderer : "?") + ")";
}

unsigned long GameWindow::nativeHandle() const {
    SDL_SysWMinfo info;
    // SDL compares this version with its own before filling the structure, so it must be set
    // before the call. The result is 0 without a window or when the window is not an X11 one, as
    // under Wayland.
    SDL_VERSION(&info.version);
    if (!window_ || !SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
}

}  // namespace platform::window
