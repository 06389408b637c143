/*
 * Owns the WebGL2 context of the page's canvas and tracks its size in two units: CSS pixels for
 * input, device pixels for drawing. open creates the context, makes it current and calls fit once,
 * so the sizes hold before the first frame. The viewport and the pixel readback both work from the
 * device size that fit stored last.
 */
#include "platform/window/browser/BrowserCanvas.h"

#include <emscripten/html5.h>

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/window/Gl.h"
#include "platform/window/PixelReadback.h"

namespace platform::window {

BrowserCanvas::~BrowserCanvas() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool BrowserCanvas::open(const WindowConfig& config, std::string& error) {
    // The page gives the size and the title; the edges are multisampled (the browser picks
    // the samples) when the window asks for multisampling.
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.antialias = config.samples > 0;
    attrs.premultipliedAlpha = false;
    // Screenshots (the tests', readPixels) read the frame after it is shown.
    attrs.preserveDrawingBuffer = true;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kSelector, &attrs);
    // Failure comes back as zero or a negative code; storing 0 keeps the destructor from
    // destroying a context that was never made.
    if (context_ <= 0) {
        error = "this browser offers no WebGL2, which the game draws with";
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    fit();
    return true;
}

void BrowserCanvas::fit() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kSelector, &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    cssSize_ = {static_cast<float>(w), static_cast<float>(h)};
    // A 390 x 844 canvas at ratio 3 gets 1170 x 2532 pixels. A canvas with no area still gets 1 x
    // 1, so later code never sees a zero size.
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    // Setting a canvas's size clears its picture even when the size is the same, so it is set on a
    // real change alone.
    if (pw != width_ || ph != height_) {
        emscripten_set_canvas_element_size(kSelector, pw, ph);
        width_ = pw;
        height_ = ph;
    }
}

void BrowserCanvas::drawableSize(int& width, int& height) const {
    width = width_;
    height = height_;
}

void BrowserCanvas::canvasViewport(int& x, int& y, int& width, int& height) const {
    platform::Vec2 size{static_cast<float>(width_), static_cast<float>(height_)};
    float s = platform::Canvas::scaleFactor(size);
    width = static_cast<int>(platform::Canvas::kReferenceSize.x * s + 0.5f);
    height = static_cast<int>(platform::Canvas::kReferenceSize.y * s + 0.5f);
    // Half of the spare pixels go before the canvas; an odd spare pixel falls after it, so 101
    // spare columns split into 50 and 51.
    x = (width_ - width) / 2;
    y = (height_ - height) / 2;
}

std::vector<unsigned char> BrowserCanvas::readPixels(int& width, int& height) const {
    drawableSize(width, height);
    return readWindowPixels(width, height);
}

std::string BrowserCanvas::describe() const {
    // glGetString can return null, for example without a current context, and a null pointer must
    // not reach std::string.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("WebGL2: ") + (version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
}

}  // namespace platform::window
