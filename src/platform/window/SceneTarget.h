#pragma once
// The multisampled picture the 3-D view is drawn into before it reaches the window: colour and
// depth with several samples per pixel, the size of the window's drawable area. On desktop GL
// the colour is a multisampled texture, which SceneRenderer::composite reads to average the
// samples over the sky into the window's own (single-sampled) framebuffer; resolve() copies
// it there by a blit, with the samples averaged, as it does on OpenGL ES. The interface
// is drawn after the resolve, straight into the window: it smooths its own edges in its
// shader, and a software renderer pays for every sample of every pixel it covers.
//
//   SceneTarget target;
//   target.want(4);
//   if (!target.bind(width, height)) { ...draw the 3-D view into the window... }
//   else if (target.colorTexture()) {
//       ...clear to no colour, draw the view without its sky...;
//       glBindFramebuffer(GL_FRAMEBUFFER, 0); scene.composite(frame, w, h, target.colorTexture(),
//                                                             target.samples());
//   } else { ...draw the 3-D view with its sky...; target.resolve(rect); }
//
// The buffers are made at the first bind and again when the drawable's size changes.
// Where they cannot be made (no multisampled buffers, an incomplete framebuffer, a
// resolve the context refuses) one log line says so and bind() returns false from then on,
// so the view is drawn into the window without multisampling.
#include "platform/window/Gl.h"

namespace platform::window {

// A rectangle of the drawable area in pixels, from the bottom left as GL counts.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Samples per pixel asked for (0 or 1: none, bind() always returns false).
    void want(int samples);
    // Binds the target, `width` x `height` pixels, for drawing; false (with the window's
    // framebuffer bound) when there is none to draw into. Needs a current GL context.
    bool bind(int width, int height);
    // Copies `rect` of the target, its samples averaged, to the same place in the window's
    // framebuffer and binds the window's framebuffer again.
    void resolve(PixelRect rect);
    // Samples per pixel of the target as made (0 before the first bind or without one).
    int samples() const { return samples_; }
    // The colour samples as a multisampled texture a shader can read (desktop GL), else 0.
    GLuint colorTexture() const { return colorTexture_; }

  private:
    void release();
    bool make(int width, int height);

    int wanted_ = 0;
    bool failed_ = false;
    bool resolvedOnce_ = false;
    int samples_ = 0;
    int width_ = 0, height_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, colorTexture_ = 0, depth_ = 0;
};

}  // namespace platform::window
