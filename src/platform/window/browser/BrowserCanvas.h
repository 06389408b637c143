#pragma once
// The browser's window: the page's canvas element "#canvas" with a WebGL2 context (OpenGL ES
// 3.0, no alpha; antialiased when the window config asks for multisampling). The page lays the canvas over
// the whole viewport; every frame fit() sizes its drawing buffer to the canvas's CSS size times the device
// pixel ratio, so the picture is sharp on a phone's dense screen. The portrait canvas of the game is
// letterboxed inside it (black bars where the shapes differ), as in the desktop window.
//
// Sizes: pointer positions come in CSS pixels (size()), GL draws in device pixels
// (drawableSize()).
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/window/GameWindow.h"

namespace platform::window {

class BrowserCanvas {
  public:
    static constexpr const char* kSelector = "#canvas";

    BrowserCanvas() = default;
    ~BrowserCanvas();
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;

    // False with `error` set to one sentence when the browser offers no WebGL2.
    bool open(const WindowConfig& config, std::string& error);
    // Sizes the drawing buffer to the canvas's CSS size at the device pixel ratio.
    void fit();

    platform::Vec2 size() const { return cssSize_; }
    void drawableSize(int& width, int& height) const;
    void canvasViewport(int& x, int& y, int& width, int& height) const;
    // The frame drawn so far, RGBA rows from the top.
    std::vector<unsigned char> readPixels(int& width, int& height) const;
    std::string describe() const;  // "WebGL2: <version> (<renderer>)"

  private:
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    platform::Vec2 cssSize_{};
    int width_ = 0, height_ = 0;
};

}  // namespace platform::window
