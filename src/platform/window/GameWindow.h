#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (an OpenGL ES 3.0 context where
// 3.3 core is not offered), portrait by default, resizable; the picture keeps the portrait
// canvas's shape with black bars where the window's shape differs (see Canvas), and F11
// switches full screen.
//
// SDL's video subsystem starts with the first window and stays up for the process, on the
// display it found then.
//
// Sizes: SDL reports pointer positions in window units (size()), GL draws in pixels
// (drawableSize()); they differ on high-density screens.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace platform::window {

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    // Samples per pixel of the 3-D view's multisampled edges asked for (0: none); see
    // SceneTarget. Where the GL offers fewer or none, one log line says so.
    int samples = 4;
    std::string title;  // the window's title bar
    // Where the errors go and what to do instead: the program's name, which starts the error
    // line, and the advice added when no window can be opened (another way to run).
    std::string program = "window";
    std::string noWindowAdvice;
    // An environment variable that names the font file to use first (none when empty).
    std::string fontVariable;
};

class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow() { close(); }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with `error` set to one clear sentence when there is no display or no usable GL.
    bool open(const WindowConfig& config, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    platform::Vec2 size() const;
    void drawableSize(int& width, int& height) const;
    // The viewport of the portrait canvas inside the drawable area: x, y (from the bottom
    // left, as GL counts), width, height.
    void canvasViewport(int& x, int& y, int& width, int& height) const;

    void setFullscreen(bool on);
    bool fullscreen() const;
    void swap();
    // The frame drawn so far (before swap), RGBA rows from the top.
    std::vector<unsigned char> readPixels(int& width, int& height) const;

    bool gles() const { return gles_; }
    // The X11 window id, or 0 on other video systems.
    unsigned long nativeHandle() const;
    std::string describe() const;  // "OpenGL <version> (<renderer>)"

    // Why no window can be opened here, followed by `advice` (what to do instead); empty
    // when a display seems to be there.
    static std::string displayProblem(const std::string& advice);

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;

    // Creates the window and its GL context (OpenGL 3.3 core, else OpenGL ES 3.0) with the
    // attributes set now; open() reports what is missing.
    void createWindowAndContext(const WindowConfig& config);
};

}  // namespace platform::window
