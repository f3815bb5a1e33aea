#pragma once
// One linked GLSL ES 3.00 program. Needs a current GL context for its whole life.

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/Gl.hpp"

namespace sp {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compile and link; on failure answers false and error holds the driver's message.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(program_); }
  // The location of a uniform (-1 when the driver optimised it away; setting -1 is harmless).
  [[nodiscard]] GLint Uniform(const char* name);
  [[nodiscard]] GLuint id() const { return program_; }
  // Free the program now (the context is about to go).
  void Release();
  // Forget the program without GL calls (its context is already gone).
  void Abandon() {
    program_ = 0;
    uniforms_.clear();
  }

private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace sp
