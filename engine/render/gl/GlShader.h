#pragma once
// One linked GLSL program. Sources are written without a #version line: the
// dialect adds it, so the same text builds as desktop GLSL 3.30 and as GLSL
// ES 3.00 for phones (tests build every program both ways). Uniform
// locations are looked up once and remembered.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine {

enum class GlslDialect { Desktop330, Es300 };

class GlShader {
 public:
  // Null with the compiler's or linker's log (naming `name`) on failure.
  static std::unique_ptr<GlShader> Build(const std::string& name, std::string_view vertex, std::string_view fragment,
                                         GlslDialect dialect, std::string& error);
  // The text put before every source for `dialect`.
  static std::string Prelude(GlslDialect dialect);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  const std::string& name() const { return name_; }
  GLuint handle() const { return program_; }
  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such (active) uniform.
  GLint Location(std::string_view uniform) const;

  struct ActiveUniform {
    std::string name;
    GLenum type;
    GLint location;
  };
  // Every active uniform, for binding material inputs by name.
  const std::vector<ActiveUniform>& activeUniforms() const { return active_; }

 private:
  GlShader(std::string name, GLuint program);

  std::string name_;
  GLuint program_ = 0;
  std::vector<ActiveUniform> active_;
};

}  // namespace engine
