/*
 * Builds a GL program from two sources and remembers its uniform locations. Build compiles each
 * stage, links them, and on failure leaves program_ at 0 with the stage named in the error.
 * Release and Build both drop the cached locations, since these belong to one linked program.
 */
#include "render/ShaderProgram.hpp"

#include <vector>

namespace sp {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating zero in the length and reports 0 when there is no log; the one-byte
  // minimum keeps the buffer terminated, giving an empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
} // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  uniforms_.clear();
}

bool ShaderProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
  Release();
  std::string why;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + why;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, why);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + why;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion here; GL frees it when the program
  // goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + " link: " + InfoLog(program_, true);
    Release();
    return false;
  }
  return true;
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  // A location of -1 is cached too, so an absent name asks the driver once per build.
  uniforms_.emplace(name, loc);
  return loc;
}

} // namespace sp
