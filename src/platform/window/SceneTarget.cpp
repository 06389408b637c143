/*
 * Keeps an offscreen multisampled framebuffer that the 3-D view can be drawn into, and copies it
 * to the window. want() records the sample count, bind() chooses between this target and the
 * window's framebuffer and makes the target when the size changes, and resolve() averages the
 * samples into the window. Failure is remembered in failed_, after which bind() picks the window,
 * so drawing goes on without multisampling. The GL context must be current for all of this except
 * want().
 */
#include "platform/window/SceneTarget.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/window/GlProgram.h"

namespace platform::window {

namespace {

// The colour format of the target. OpenGL ES resolves only between identical formats, so
// there it follows the window's framebuffer (with or without alpha); desktop GL converts.
GLenum colorFormat() {
    if (glIsDesktop()) return GL_RGBA8;
    GLint alpha = 0;
    // The query asks about the bound framebuffer, so the window's is bound first. It stays bound
    // afterwards; make() binds its own later.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alpha);
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

// A multisampled colour texture, or 0 where there are none (WebGL2 has no multisampled
// textures; desktop GL has had them since 3.2).
GLuint multisampledTexture(int samples, GLenum format, int width, int height) {
#ifdef __EMSCRIPTEN__
    (void)samples, (void)format, (void)width, (void)height;
    return 0;
#else
    if (!glIsDesktop()) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    // The last argument asks for fixed sample locations. GL requires them when a framebuffer mixes
    // textures and renderbuffers, as this one does with its depth; otherwise it is not complete.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, format, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    return texture;
#endif
}

// Acts on the framebuffer bound at the moment, so make() binds its own before calling.
void attachTexture(GLuint texture) {
#ifndef __EMSCRIPTEN__
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
#else
    (void)texture;
#endif
}

GLint textureSamples(GLuint texture) {
    // Stays 0 if the query is not made or fails.
    GLint made = 0;
#ifndef __EMSCRIPTEN__
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &made);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
#else
    (void)texture;
#endif
    return made;
}

}  // namespace

SceneTarget::~SceneTarget() {
    release();
}

void SceneTarget::want(int samples) {
    // One sample is the same as none, so 0 is the single value for "not wanted" that bind() tests.
    // Nothing is allocated here; make() reads the number when a target is next made.
    wanted_ = samples > 1 ? samples : 0;
}

void SceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second call harmless, and a zero size differs from any size bind()
    // accepts, so its next attempt makes a new target.
    framebuffer_ = color_ = colorTexture_ = depth_ = 0;
    width_ = height_ = 0;
}

bool SceneTarget::make(int width, int height) {
    // The old target goes first, so a resize does not hold two at once.
    release();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for more than the driver's limit would be a GL error, so 8 wanted with a limit of 4
    // becomes 4.
    const int samples = std::min(wanted_, static_cast<int>(most));
    if (samples < 2) {
        platform::Log::info("window: " + std::to_string(wanted_) +
                            "x multisampling is not offered here; edges are drawn without");
        return false;
    }
    if (samples < wanted_)
        platform::Log::info("window: " + std::to_string(wanted_) +
                            "x multisampling is not offered here; edges are drawn with " +
                            std::to_string(samples) + "x");
    const GLenum format = colorFormat();
    colorTexture_ = multisampledTexture(samples, format, width, height);
    // Without a texture the colour goes into a renderbuffer, which can be resolved but not read by
    // a shader. Only one of color_ and colorTexture_ is in use at a time.
    if (!colorTexture_) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth takes the same sample count and size as the colour; a framebuffer with differing
    // sample counts is not complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (colorTexture_)
        attachTexture(colorTexture_);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE || !glCheck("making the multisampled target")) {
        platform::Log::info("window: the multisampled target cannot be made (status " +
                            std::to_string(status) + "); edges are drawn without multisampling");
        // Puts the window's framebuffer back, where drawing continues when bind() returns false.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    // Queried, not assumed: a driver may give more samples than asked.
    GLint made = 0;
    if (colorTexture_) {
        made = textureSamples(colorTexture_);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    samples_ = static_cast<int>(made);
    // Recorded only on success, so the size describes a target that exists.
    width_ = width;
    height_ = height;
    return true;
}

bool SceneTarget::bind(int width, int height) {
    // False means the caller draws straight into the window and has nothing to resolve.
    if (wanted_ == 0 || failed_ || width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // The target is kept while the size stays the same. A successful make() has replaced it at the
    // new size.
    if ((width != width_ || height != height_) && !make(width, height)) {
        // No further attempts follow, which avoids a costly failure and a log line on each frame.
        failed_ = true;
        samples_ = 0;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void SceneTarget::resolve(PixelRect rect) {
    // The scissor box clips blits too and would cut off part of the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit takes two opposite corners, not a size: x 100 and width 540 give 640. Source and
    // destination are the same rectangle, as GLES demands when resolving samples.
    const int x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    glBlitFramebuffer(rect.x, rect.y, x1, y1, rect.x, rect.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Asking for errors can stall the driver, so only the first resolve is checked.
    if (resolvedOnce_) return;
    resolvedOnce_ = true;
    if (!glCheck("resolving the multisampled target")) {
        // This frame's view is lost; from the next one on it is drawn into the window.
        platform::Log::info(
            "window: the multisampled target cannot be resolved; edges are drawn without multisampling");
        // Makes bind() choose the window from now on, so the target's memory can be given back at
        // once.
        failed_ = true;
        samples_ = 0;
        release();
    }
}

}  // namespace platform::window
