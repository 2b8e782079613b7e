/*
 * Compiles a vertex and a fragment text into one linked GL program and lists the uniforms that are
 * active after linking. Build is the way in: a compile or link that fails writes its log into the
 * error, deletes the GL objects made so far and returns null. The constructor reads the uniforms
 * once, and Location then searches that list without asking GL.
 */
#include "engine/render/gl/GlShader.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing zero, so 1 is an empty log as well.
  if (length <= 1) return "(no log)";
  std::string log(static_cast<size_t>(length), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns 0 on failure, which GL never gives to a real shader.
GLuint Compile(GLenum stage, const std::string& source, const std::string& name, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "shader '" + name + "': the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " stage does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string GlShader::Prelude(GlslDialect dialect) {
  if (dialect == GlslDialect::Es300) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n#line 1\n";
  }
  return "#version 330 core\n#line 1\n";
}

std::unique_ptr<GlShader> GlShader::Build(const std::string& name, std::string_view vertex,
                                          std::string_view fragment, GlslDialect dialect, std::string& error) {
  const std::string prelude = Prelude(dialect);
  const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + std::string(vertex), name, error);
  if (!vs) return nullptr;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + std::string(fragment), name, error);
  if (!fs) {
    // The vertex stage did compile, so it has to be freed here.
    glDeleteShader(vs);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader still attached is only marked for deletion: the driver would
  // keep its source and compiled code as long as the program lives.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "shader '" + name + "' does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<GlShader>(new GlShader(name, program));
}

GlShader::GlShader(std::string name, GLuint program) : name_(std::move(name)), program_(program) {
  GLint count = 0, longest = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::vector<char> buffer(static_cast<size_t>(longest > 0 ? longest : 1));
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_, static_cast<GLuint>(i), longest, &length, &size, &type, buffer.data());
    std::string uniform(buffer.data(), static_cast<size_t>(length));
    // Arrays report their first element ("lights[0]"); look them up by the bare name.
    if (const size_t bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
    // The location is asked with the full name still in the buffer; only the stored name has lost
    // its bracket.
    active_.push_back({uniform, type, glGetUniformLocation(program_, buffer.data())});
  }
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

// A miss gives -1, which glUniform calls ignore, so setting a uniform the linker removed needs no
// special case.
GLint GlShader::Location(std::string_view uniform) const {
  for (const ActiveUniform& u : active_) {
    if (u.name == uniform) return u.location;
  }
  return -1;
}

}  // namespace engine
