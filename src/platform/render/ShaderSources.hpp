#pragma once
// The renderer's GLSL ES 3.00 programs: lit meshes, the sky, particles and the UI.

namespace sp::shaders {

// Vertex attribute slots shared by the programs and the vertex layouts.
inline constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace sp::shaders
