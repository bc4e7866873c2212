/*
 * Compiles and links a vertex and a fragment shader into one GL program, hands the driver's log
 * back on failure, and caches uniform locations by name.
 */
#include "platform/backend/gl/GlProgram.h"

#include <vector>

namespace platform {

namespace {
const char* Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2DShadow;\n"
                : "#version 330 core\n";
}

GLuint Compile(GLenum type, bool gles, const char* defines, const char* body, std::string& log) {
    GLuint s = glCreateShader(type);
    // GLSL wants #version before other code, so the header goes first; the defines come before the
    // body so that they can steer its conditionals.
    const char* parts[] = {Header(gles), defines, body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A driver may report a log length of 0; the buffer then still holds one zero byte and
        // reads as an empty string.
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(bool gles, const char* vertex, const char* fragment, const char* name, std::string& error,
                      const char* defines) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, gles, defines, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, gles, defines, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Deleting an attached shader just marks it; GL frees it once the program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(_id, len, nullptr, buf.data());
        error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(_id);
        // Back to 0, so the destructor does not delete the program a second time.
        _id = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(_id, name);
    // A location of -1 is cached as well, so asking again for a dropped uniform does not reach the
    // driver.
    _uniforms.emplace(name, loc);
    return loc;
}

} // namespace platform
