#pragma once
// The GL the renderers draw with: OpenGL 3.3 core (or OpenGL ES 3.0) through libepoxy on the
// desktop, WebGL2 (OpenGL ES 3.0) in the browser. The renderers keep to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::window {

// Whether the current context is desktop OpenGL (else OpenGL ES or WebGL2).
inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace platform::window
