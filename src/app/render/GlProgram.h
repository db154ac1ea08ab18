#pragma once
// A linked GLSL ES 3.00 program. Attribute locations come from `layout(location = N)` in the source.
#include <GLES3/gl3.h>

#include <string>

namespace mc::app {

/// Owns one GL program object. Move-only; needs a current context to build and to destroy.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure returns false with `error` naming `name` and the GL log.
    /// Both sources start after the `#version` line, which is added here with `defines` (lines
    /// of `#define`, or empty) after it.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
               const char* defines = "");
    /// Makes the program current.
    void use() const { glUseProgram(id_); }
    /// The location of uniform `name` (-1 when the compiler dropped it).
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace mc::app
