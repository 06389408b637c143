#pragma once
// A linked GL shader program built from vertex and fragment sources written in the common
// subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and the ES precision line) is
// put in front of each source to suit the context.
#include "platform/window/Gl.h"

#include <string>

namespace platform::window {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with one error line naming `label` and the compiler's message) on failure.
    bool build(const std::string& label, const char* vertexSource, const char* fragmentSource);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

    // The version line for this context: "#version 330 core" or "#version 300 es".
    static std::string header(bool fragment);

  private:
    GLuint id_ = 0;
};

// Checks glGetError once; logs the first error with `where` and returns false.
bool glCheck(const char* where);

}  // namespace platform::window
