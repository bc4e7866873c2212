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

    // False with the compiler's log in `error`. `defines` ("#define SHADOWS 1\n") pick a variant:
    // llvmpipe runs both sides of every branch, so features are compiled in or out, not tested.
    bool Build(bool gles, const char* vertex, const char* fragment, const char* name, std::string& error,
               const char* defines = "");
    void Use() const { glUseProgram(_id); }
    // -1 for uniforms the compiler dropped; GL ignores writes to -1.
    GLint Uniform(const char* name);
    GLuint Id() const { return _id; }

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

} // namespace platform
