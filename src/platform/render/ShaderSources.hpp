#pragma once
// The renderer's GLSL ES 3.00 programs: lit meshes, shadow casters, the sky, particles, the
// UI, and the full-screen steps after the scene (glow, tone mapping, anti-aliasing).

namespace sp::shaders {

// Vertex attribute slots shared by the programs and the vertex layouts.
inline constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kScreenVertex;
extern const char* const kBloomDownFragment;
extern const char* const kBloomUpFragment;
extern const char* const kAmbientOcclusionFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kFxaaFragment;

} // namespace sp::shaders
