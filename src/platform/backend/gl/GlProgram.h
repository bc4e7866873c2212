// A linked GLSL program built from one shader dialect: the sources are written for GLSL ES 3.00
// and GLSL 3.30 core alike, and only the #version header differs. Needs a current context.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's log in `error`.
    bool Build(bool gles, const char* vertex, const char* fragment, const char* name, std::string& error);
    void Use() const { glUseProgram(_id); }
    // -1 for uniforms the compiler dropped; GL ignores writes to -1.
    GLint Uniform(const char* name);
    GLuint Id() const { return _id; }

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

} // namespace platform
