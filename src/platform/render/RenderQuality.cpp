#include "render/RenderQuality.hpp"

#include <array>

namespace sp {

namespace {
// Anisotropic filtering and the floating-point target with its full-screen steps are costly on
// a software rasteriser, which starts at low.
// Low draws a little short of the fog's end (what it drops is almost all fog by then); high
// draws out to the camera's far clip, so far hills still show as shapes in the haze.
constexpr std::array<QualityProfile, 3> kProfiles{{
    {0, 0, 0.0f, 0, false, false, false, false, 1.0f, 0.85f},
    {2, 1024, 80.0f, 4, true, true, true, true, 4.0f, 1.5f},
    {3, 2048, 140.0f, 9, true, true, true, true, 8.0f, 0.0f},
}};
constexpr std::array<std::string_view, 3> kNames{"low", "medium", "high"};
} // namespace

const QualityProfile& ProfileOf(RenderQuality quality) {
  const auto i = static_cast<std::size_t>(quality);
  return kProfiles[i < kProfiles.size() ? i : 0];
}

std::string_view QualityName(RenderQuality quality) {
  const auto i = static_cast<std::size_t>(quality);
  return kNames[i < kNames.size() ? i : 0];
}

std::optional<RenderQuality> ParseQuality(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<RenderQuality>(i);
  return std::nullopt;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader"})
    if (glRenderer.find(soft) != std::string_view::npos) return true;
  return false;
}

} // namespace sp
