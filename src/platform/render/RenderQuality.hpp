#pragma once
// How much work the renderer spends on a frame: three levels a player picks, each a fixed set
// of effects. Low is for software renderers and weak phones; high for a desktop GPU.

#include <optional>
#include <string_view>

namespace sp {

enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

// What one quality level turns on.
struct QualityProfile {
  int shadowCascades = 0;         // 0: no sun shadows
  int shadowMapSize = 0;          // texels on a side of one cascade
  float shadowDistance = 0.0f;    // metres from the camera that shadows reach
  int shadowTaps = 0;             // filter taps per shadow lookup (each a 2x2 hardware compare)
  bool hdrTarget = false;         // through a floating-point target (else tone mapped as drawn)
  bool bloom = false;             // bright things glow (needs the floating-point target)
  bool antiAlias = false;         // FXAA over the tone-mapped picture (likewise)
  bool ambientOcclusion = false;  // screen-space ambient occlusion
  float anisotropy = 1.0f;        // texture samples along a slant (1: plain trilinear)
  float drawDistanceScale = 1.0f; // of the fog's end (or of the far clip without fog); 0: no limit
};

// The profile of a level.
[[nodiscard]] const QualityProfile& ProfileOf(RenderQuality quality);
// "low", "medium", "high".
[[nodiscard]] std::string_view QualityName(RenderQuality quality);
// The level named (case as written above); nothing for any other text.
[[nodiscard]] std::optional<RenderQuality> ParseQuality(std::string_view name);
// Whether the GL_RENDERER string names a software rasteriser (those start at low).
[[nodiscard]] bool IsSoftwareRenderer(std::string_view glRenderer);

} // namespace sp
