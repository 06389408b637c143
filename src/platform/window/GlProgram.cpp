/*
 * Compiles a vertex and a fragment shader, links them into one GL program and reports GL failures
 * through the log. build() puts the context's version header in front of both sources, sends each
 * through compile() and links the results. Only a program that linked replaces the one in id_, so
 * a failed rebuild leaves the earlier program in use. A GL context must be current whenever these
 * functions reach GL.
 */
#include "platform/window/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace platform::window {

namespace {

GLuint compile(GLenum kind, const std::string& source, const std::string& label) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log; one zeroed byte
    // at least keeps data() a valid C string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    platform::Log::error("window: the " + label + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                         " shader does not compile: " + std::string(log.data()));
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::header(bool fragment) {
    if (glIsDesktop()) return "#version 330 core\n";
    return fragment ? "#version 300 es\nprecision highp float;\n" : "#version 300 es\n";
}

bool GlProgram::build(const std::string& label, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, header(false) + vertexSource, label);
    // The fragment shader is not tried after a vertex failure, so one build logs one compile
    // error.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, header(true) + fragmentSource, label) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(p, length, nullptr, log.data());
        platform::Log::error("window: the " + label + " shaders do not link: " + std::string(log.data()));
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

bool glCheck(const char* where) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return true;
    platform::Log::error(std::string("window: GL error ") + std::to_string(e) + " in " + where);
    // GL can hold several error flags; draining them keeps old ones out of the next check.
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
}

}  // namespace platform::window
