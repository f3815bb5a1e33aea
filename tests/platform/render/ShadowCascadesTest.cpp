// Where the sun's shadow maps look: every slice of the view lies inside its cascade, slices
// grow with distance and end at the shadow distance, and a map keeps its size as the camera
// turns and moves in whole texels as it walks (so shadow edges neither swim nor crawl).

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "render/RenderQuality.hpp"
#include "render/ShadowCascades.hpp"

namespace {

// A camera at `at` looking along `forward` (world: left-handed, +Z forward), as Camera makes it.
sp::CameraView View(glm::vec3 at, glm::vec3 forward, float aspect, float fovDegrees = 60.0f) {
  sp::CameraView v;
  v.position = at;
  v.forward = glm::normalize(forward);
  const glm::vec3 worldUp(0, 1, 0);
  // The cross order gives a left-handed basis: up (0,1,0) with forward (0,0,1) yields right
  // (1,0,0). Forward must not point straight up or down, because the cross product would then be
  // zero and normalising it would give NaN; the steepest view used here still leans 0.3 along z.
  v.right = glm::normalize(glm::cross(worldUp, v.forward));
  // Already unit length, since forward and right are perpendicular unit vectors.
  v.up = glm::cross(v.forward, v.right);
  v.projection = glm::perspective(glm::radians(fovDegrees), aspect, 0.1f, 1000.0f);
  v.nearClip = 0.1f;
  v.farClip = 1000.0f;
  return v;
}

// The corners of the view between depths n and f.
std::vector<glm::vec3> SliceCorners(const sp::CameraView& v, float n, float f) {
  // The projection's diagonal holds the inverse half-extents at depth 1, so its reciprocals give
  // the half-height and half-width per unit of depth. At 60 degrees and 16:9, ty is about 0.577
  // and tx about 1.026, so at depth 10 the view reaches 5.77 up and 10.26 sideways.
  const float ty = 1.0f / v.projection[1][1], tx = 1.0f / v.projection[0][0];
  std::vector<glm::vec3> out;
  for (float d : {n, f})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        out.push_back(v.position + v.forward * d + v.right * (sx * tx * d) + v.up * (sy * ty * d));
  return out;
}

struct Case {
  const char* what;
  glm::vec3 forward;
  // The direction the light travels, not the way to the sun, and of any length.
  glm::vec3 sun;
  float aspect;
  int cascades;
  float distance;
};

TEST(ShadowCascadesTest, EverySliceOfTheViewLiesInsideItsCascade) {
  const Case cases[] = {
      {"level, high noon sun, 16:9", {0, 0, 1}, {0.3f, -1.0f, 0.4f}, 16.0f / 9.0f, 3, 140.0f},
      {"looking into a low sun, 21:9", {1, -0.1f, 0.2f}, {-0.9f, -0.3f, -0.1f}, 2560.0f / 1080.0f, 3, 140.0f},
      {"looking down, sun straight above, 4:3", {0, -0.9f, 0.3f}, {0, -1, 0}, 4.0f / 3.0f, 2, 80.0f},
      {"medium quality, sun behind", {0.3f, 0.1f, -1}, {0.1f, -0.6f, -0.8f}, 16.0f / 9.0f, 2, 80.0f},
  };
  for (const Case& c : cases) {
    // The camera stands away from the origin so that a mistake in the light matrix's translation
    // shows up.
    const sp::CameraView view = View({12, 1.6f, -40}, c.forward, c.aspect);
    sp::ShadowCascades s;
    s.Fit(view, c.sun, c.cascades, 1024, c.distance);
    // Stops here on a wrong count, because the checks below index by it: with a count of 0, count
    // - 1 would become a huge index.
    ASSERT_EQ(s.count, c.cascades) << c.what;
    float sliceNear = 0.3f;
    for (int i = 0; i < s.count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_GT(s.farDistance[k], sliceNear) << c.what;
      if (i > 0) {
        EXPECT_GT(s.texelSize[k], s.texelSize[k - 1]) << c.what << ": far cascades are coarser";
      }
      for (const glm::vec3& p : SliceCorners(view, sliceNear, s.farDistance[k])) {
        // The result is used without dividing by w, which relies on an orthographic light
        // projection that leaves w at 1.
        const glm::vec4 clip = s.lightViewProjection[k] * glm::vec4(p, 1.0f);
        // The map covers -1 to 1 on each axis; the extra 0.0001 only absorbs float rounding.
        EXPECT_LE(std::abs(clip.x), 1.0001f) << c.what << " cascade " << i;
        EXPECT_LE(std::abs(clip.y), 1.0001f) << c.what << " cascade " << i;
        EXPECT_LE(std::abs(clip.z), 1.0001f) << c.what << " cascade " << i;
      }
      // A caster well towards the sun from the slice still lands in the map's depth range.
      const glm::vec3 tower = view.position + view.forward * s.farDistance[k] * 0.5f -
                              glm::normalize(c.sun) * (sp::ShadowCascades::kCasterReach * 0.9f);
      // The point starts halfway to the slice's far distance and moves against the light by 90% of
      // the caster reach. Only the near bound matters, since moving towards the sun lowers z.
      EXPECT_GE((s.lightViewProjection[k] * glm::vec4(tower, 1.0f)).z, -1.0f) << c.what << ": caster cut off";
      // The next slice begins exactly where this one ended, so the checked slices leave no gap
      // between them.
      sliceNear = s.farDistance[k];
    }
    EXPECT_FLOAT_EQ(s.farDistance[static_cast<std::size_t>(s.count - 1)], c.distance) << c.what;
  }
}

TEST(ShadowCascadesTest, TheFirstSliceStaysCloseForSharpShadowsAtTheFeet) {
  // Low is left out because its profile has no cascades, so there would be no first or last texel
  // size to read.
  for (const auto& quality : {sp::RenderQuality::Medium, sp::RenderQuality::High}) {
    const sp::QualityProfile& p = sp::ProfileOf(quality);
    const float first = sp::ShadowCascades::SplitDistance(0, p.shadowCascades, 0.1f, p.shadowDistance);
    EXPECT_GT(first, 2.0f);
    EXPECT_LT(first, 25.0f);
    sp::ShadowCascades s;
    s.Fit(View({0, 1.6f, 0}, {0, 0, 1}, 16.0f / 9.0f), {0.2f, -1, 0.3f}, p.shadowCascades, p.shadowMapSize,
          p.shadowDistance);
    EXPECT_LT(s.texelSize[0], 0.05f) << "texels at a metre in front are a few centimetres at most";
    EXPECT_LT(s.texelSize[static_cast<std::size_t>(s.count - 1)], 0.25f) << "still a quarter metre at 100 m";
  }
}

TEST(ShadowCascadesTest, TurningKeepsTheMapsSizeAndWalkingMovesItInWholeTexels) {
  const glm::vec3 sun{0.4f, -0.8f, 0.3f};
  sp::ShadowCascades a, b;
  a.Fit(View({0, 1.6f, 0}, {0, 0, 1}, 16.0f / 9.0f), sun, 3, 2048, 140.0f);
  // Same place and sun, but the camera is turned back and upwards. A box fitted tightly around the
  // slice's corners would change size with the view direction and fail the comparison below.
  b.Fit(View({0, 1.6f, 0}, {0.7f, 0.2f, -0.3f}, 16.0f / 9.0f), sun, 3, 2048, 140.0f);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(a.texelSize[i], b.texelSize[i]);

  // A small step: a fixed world point moves across the map by whole texels (or not at all).
  sp::ShadowCascades c;
  c.Fit(View({0.013f, 1.6f, 0.021f}, {0, 0, 1}, 16.0f / 9.0f), sun, 3, 2048, 140.0f);
  const glm::vec4 point(3.0f, 0.0f, 9.0f, 1.0f);
  for (std::size_t i = 0; i < 3; ++i) {
    const float texelsAcross = 2048.0f;
    // Clip space is 2 wide and the map 2048 texels, so one clip unit is 1024 texels and a clip
    // shift of 2/2048 is one texel. Both points are measured from the map's centre, which cancels
    // out in the difference.
    const glm::vec2 pa = glm::vec2(a.lightViewProjection[i] * point) * (texelsAcross / 2.0f);
    const glm::vec2 pc = glm::vec2(c.lightViewProjection[i] * point) * (texelsAcross / 2.0f);
    const glm::vec2 shift = pc - pa;
    // Compares the shift with its nearest whole number: 0 or 3.01 texels pass, 3.4 fails.
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << "cascade " << i;
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << "cascade " << i;
  }
}

TEST(ShadowCascadesTest, NoSunOrNoCascadesMeansNoShadows) {
  const sp::CameraView view = View({0, 1.6f, 0}, {0, 0, 1}, 1.5f);
  sp::ShadowCascades s;
  // A zero vector has no direction to normalise, so it stands for no sun.
  s.Fit(view, {0, 0, 0}, 3, 1024, 100.0f);
  EXPECT_EQ(s.count, 0);
  s.Fit(view, {0, -1, 0}, 0, 1024, 100.0f);
  EXPECT_EQ(s.count, 0);
  s.Fit(view, {0, -1, 0}, 9, 1024, 100.0f);
  EXPECT_EQ(s.count, sp::ShadowCascades::kMaxCascades) << "more than the maps hold is cut to the most";
}

TEST(RenderQualityTest, NamesSoftwareRenderersAndWhatEachLevelTurnsOn) {
  EXPECT_EQ(sp::ParseQuality("low"), sp::RenderQuality::Low);
  EXPECT_EQ(sp::ParseQuality("high"), sp::RenderQuality::High);
  // Names are case-sensitive, and an unknown one gives an empty optional rather than a default
  // level.
  EXPECT_FALSE(sp::ParseQuality("Medium").has_value());
  for (auto q : {sp::RenderQuality::Low, sp::RenderQuality::Medium, sp::RenderQuality::High})
    EXPECT_EQ(sp::ParseQuality(sp::QualityName(q)), q);
  const std::pair<const char*, bool> renderers[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"Adreno (TM) 640", false},
  };
  for (const auto& [name, soft] : renderers) EXPECT_EQ(sp::IsSoftwareRenderer(name), soft) << name;

  const auto& low = sp::ProfileOf(sp::RenderQuality::Low);
  const auto& medium = sp::ProfileOf(sp::RenderQuality::Medium);
  const auto& high = sp::ProfileOf(sp::RenderQuality::High);
  EXPECT_EQ(low.shadowCascades, 0);
  // One flag switched on is enough to fail this.
  EXPECT_FALSE(low.bloom || low.antiAlias || low.ambientOcclusion || low.hdrTarget);
  EXPECT_GE(medium.shadowCascades, 2);
  EXPECT_TRUE(medium.hdrTarget && medium.bloom && medium.antiAlias && medium.ambientOcclusion);
  EXPECT_GE(high.shadowCascades, medium.shadowCascades);
  EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
  EXPECT_GT(high.shadowTaps, medium.shadowTaps);
  EXPECT_GE(high.shadowDistance, 100.0f) << "shadows reach 100 m at high";
}

} // namespace
