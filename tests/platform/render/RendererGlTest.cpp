// The GL half on a real context: the picture shows the sky, a lit box and the UI on top.
// Runs where a display exists (xvfb-run -a works); skips cleanly elsewhere.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "RenderFixture.hpp"
#include "render/Light.hpp"
#include "render/MeshFactory.hpp"
#include "render/TextureFactory.hpp"

namespace {

// Draws real frames into a small hidden window and judges them by reading pixels back. The fixture
// opens video, window and GL ES context before the engine and renderer start, and takes them down
// in reverse; if a step is unavailable, the test is skipped. Tests build a scene, choose a
// quality, run a frame and then compare brightness or colour at chosen points. Thresholds are
// loose and mostly relative, since exact values may differ between drivers. The shadow tests share
// helpers that build the scene and map a world point to its pixel.
constexpr int kWidth = 320, kHeight = 240;

class RendererGlTest : public sptest::RenderFixture {
protected:
  // Each step can end in a skip, and TearDown still runs after that. The handles therefore start
  // out null and are checked one by one there.
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    videoUp_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) GTEST_SKIP() << "no GL ES 3 context: " << SDL_GetError();
    // The engine and renderer start only now, because SDL_GL_CreateContext has just made the
    // context current on this thread.
    RenderFixture::SetUp();
    // Replaces the base fixture's 1280x720, so that picture coordinates match the window.
    renderer_->SetViewport(kWidth, kHeight);
  }
  void TearDown() override {
    // GPU objects are released while the context still exists. After that the engine goes, then
    // the context, the window and the video subsystem, each before the thing it depends on.
    if (renderer_) renderer_->ReleaseGpu();
    RenderFixture::TearDown();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static const std::uint8_t* Pixel(sp::Image& img, int x, int y) { return img.At(x, y); }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoUp_ = false;
};

TEST_F(RendererGlTest, DrawsSkyLitMeshesAndTheUiOnTop) {
  sp::ui::UiDrawList ui;
  ui.width = kWidth;
  ui.height = kHeight;
  // A green square in the top left corner, 40 px wide.
  ui.vertices = {{0, 0, 0, 0, 0, 255, 0, 255},
                 {40, 0, 1, 0, 0, 255, 0, 255},
                 {40, 40, 1, 1, 0, 255, 0, 255},
                 {0, 40, 0, 1, 0, 255, 0, 255}};
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal and fill the square; the single batch
  // covers all six indices and has no texture.
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.batches = {{nullptr, 0, 6}};
  // The renderer gets a pointer to this local list rather than a copy, so `ui` has to outlive the
  // frames drawn here.
  renderer_->SetUiSource([&ui] { return &ui; });
  renderer_->settings().skyColor = {0.1f, 0.3f, 0.9f};
  renderer_->settings().fog = false;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    s.CreateObject("Sun").AddComponent<sp::Light>().transform().LookAt({0.2f, -1.0f, 0.6f});
    AddBox(s, "Red", {0, 0, 4}, sp::Material({1, 0, 0, 1}, sp::TextureFactory::White()))
        .transform()
        .SetLocalScale(glm::vec3(1.5f));
    // Off to the right of the camera: it must show on the right half of the picture.
    AddBox(s, "Yellow", {2.2f, 0, 6}, sp::Material({1, 1, 0, 1}));
  });
  ASSERT_TRUE(renderer_->HasGpu());
  sp::Image shot;
  ASSERT_TRUE(renderer_->ReadPixels(shot));
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  // The red box's front face is 3.25 away and 0.75 to each side, which is about 48 px around the
  // centre. It spans roughly rows 72 to 168, so the sky sample at row 8 is clear of it.
  const std::uint8_t* centre = Pixel(shot, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[0], 80) << "the red box is in the middle";
  EXPECT_LT(centre[1], 40);
  EXPECT_LT(centre[2], 40);
  const std::uint8_t* corner = Pixel(shot, 10, 10);
  EXPECT_LT(corner[0], 30);
  EXPECT_GT(corner[1], 220) << "the UI is drawn over everything, the right way up";
  const std::uint8_t* sky = Pixel(shot, kWidth / 2, 8);
  EXPECT_GT(sky[2], sky[0] + 60) << "blue sky above the box";
  int yellowRight = 0, yellowLeft = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = Pixel(shot, x, y);
      // Counts strongly red and green pixels with little blue. The red box fails on green and the
      // UI square fails on red, so only the yellow box can add to either side.
      if (p[0] > 80 && p[1] > 80 && p[2] < 40) (x > kWidth / 2 ? yellowRight : yellowLeft)++;
    }
  EXPECT_GT(yellowRight, 50);
  EXPECT_EQ(yellowLeft, 0) << "the picture is mirrored";
  EXPECT_GT(renderer_->Passes()[0].meshes.Batches().size(), 1u);
}

// The renderer decides whether to upload by the image's version, not by its contents. The test
// changes the pixels first and the version later, and draws a frame after each step to tell the
// two apart.
TEST_F(RendererGlTest, AChangedPictureIsUploadedAgain) {
  const sp::ImagePtr tex = std::make_shared<sp::Image>(2, 2);
  std::fill(tex->rgba.begin(), tex->rgba.end(), std::uint8_t{255});
  renderer_->settings().fog = false;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    s.CreateObject("Sun").AddComponent<sp::Light>().transform().LookAt({0, 0, 1});
    // The front face is 1.5 away and reaches 1.5 to each side, so it fills the whole picture, and
    // the light travels straight onto it.
    AddBox(s, "Box", {0, 0, 3}, sp::Material({1, 1, 1, 1}, tex)).transform().SetLocalScale(glm::vec3(3.0f));
  });
  sp::Image before;
  ASSERT_TRUE(renderer_->ReadPixels(before));
  // Clears green and blue in each four-byte pixel and leaves red and alpha at 255, turning white
  // into pure red.
  for (std::size_t i = 0; i < tex->rgba.size(); i += 4) tex->rgba[i + 1] = tex->rgba[i + 2] = 0;
  Frames(1);
  sp::Image same;
  ASSERT_TRUE(renderer_->ReadPixels(same));
  EXPECT_GT(same.At(kWidth / 2, kHeight / 2)[1], 150) << "without a version bump the old upload stays";
  ++tex->version;
  Frames(1);
  sp::Image after;
  ASSERT_TRUE(renderer_->ReadPixels(after));
  EXPECT_GT(before.At(kWidth / 2, kHeight / 2)[1], 150);
  const std::uint8_t* p = after.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(p[0], p[1] + 100) << "the new (red) pixels show after the version changed";
}

// A ground plane, a box standing on it and a sun low enough to throw a shadow of the box's
// own height to its right; the camera looks down at the box from `eye`.
class SunShadowGlTest : public RendererGlTest {
protected:
  // Used for its direction only, so it need not have unit length. For each unit of height the
  // shadow reaches 0.6 / 0.7 = 0.86 along the ground.
  static constexpr glm::vec3 kSun{0.6f, -0.7f, 0.0f}; // the way the light travels: shadows fall to +x

  // boxAt is the middle of the box's base, not its centre: the box is raised by half its size so
  // that it stands on the ground at y = 0. The sun object stays at the origin, where looking at
  // kSun gives exactly that direction.
  void Build(glm::vec3 eye, glm::vec3 boxAt, float boxSize) {
    renderer_->settings().fog = false;
    Load([&](sp::Scene& s) {
      sp::Camera& cam = AddCamera(s);
      cam.transform().SetPosition(eye);
      cam.transform().LookAt(boxAt);
      sp::GameObject& sun = s.CreateObject("Sun");
      sun.AddComponent<sp::Light>().intensity = 1.2f;
      sun.transform().LookAt(kSun);
      AddBox(s, "Ground", {0, 0, 0}, sp::Material({0.8f, 0.8f, 0.8f, 1}),
             sp::MeshFactory::Plane(400.0f, 400.0f, 8, 8, 1.0f));
      AddBox(s, "Box", boxAt + glm::vec3(0, boxSize / 2, 0), sp::Material({0.5f, 0.5f, 0.5f, 1}))
          .transform()
          .SetLocalScale(glm::vec3(boxSize));
    });
  }
  // The brightness (0..255) of the ground at a world point, as seen in the last frame.
  float GroundAt(sp::Image& shot, glm::vec3 world) {
    // Uses the view of the last prepared frame, so `shot` has to come from that same frame.
    const glm::vec4 clip = renderer_->Passes()[0].view.viewProjection * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
    // Image rows run downwards while ndc y runs upwards, hence the flipped sign. For example, ndc
    // (0, 0) becomes pixel (160, 120) and ndc (-1, 1) becomes (0, 0).
    const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off the picture: " << x << "," << y;
    // The check above records a failure but does not stop the function, so the clamp keeps the
    // read inside the picture.
    const std::uint8_t* p = shot.At(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    return (static_cast<float>(p[0]) + p[1] + p[2]) / 3.0f;
  }
  sp::Image Draw(sp::RenderQuality quality) {
    // Quality is set before the frame runs, so the pixels read back were drawn with it.
    renderer_->SetQualityOverride(quality);
    Frames(1);
    sp::Image shot;
    EXPECT_TRUE(renderer_->ReadPixels(shot));
    return shot;
  }
};

TEST_F(SunShadowGlTest, ABoxsShadowTouchesItsFootWithoutAcneNearAndFar) {
  struct Case {
    const char* what;
    glm::vec3 eye, box;
    float size;
  };
  // A metre-high box two metres off, and a six-metre one a hundred metres off (the far cascade).
  const Case cases[] = {{"near", {0, 2.0f, 0}, {0, 0, 2.5f}, 1.0f}, {"far", {0, 30.0f, 0}, {0, 0, 100.0f}, 6.0f}};
  for (const Case& c : cases) {
    Build(c.eye, c.box, c.size);
    // A box of size 1 throws a shadow 0.86 long, and one of size 6 a shadow 5.1 long.
    const float length = c.size * 0.6f / 0.7f; // of the shadow on the ground
    for (auto quality : {sp::RenderQuality::Medium, sp::RenderQuality::High}) {
      if (std::string(c.what) == "far" && quality == sp::RenderQuality::Medium) continue; // reaches 80 m
      sp::Image shot = Draw(quality);
      const float half = c.size / 2;
      // Mirror image of the `middle` sample on the sunny side. Both are equally far from the box,
      // so they can be compared directly.
      const float lit = GroundAt(shot, c.box + glm::vec3(-half - length * 0.5f, 0, 0));
      // For the near box the shadow ends at 0.5 + 0.86 = 1.36 from the middle and this sample lies
      // at 1.61, just past the tip.
      const float beyond = GroundAt(shot, c.box + glm::vec3(half + length * 1.3f, 0, 0));
      const float foot = GroundAt(shot, c.box + glm::vec3(half + c.size * 0.06f, 0, 0));
      const float middle = GroundAt(shot, c.box + glm::vec3(half + length * 0.5f, 0, 0));
      EXPECT_LT(middle, lit * 0.75f) << c.what << ": the shadow falls where the sun is blocked";
      EXPECT_LT(foot, lit * 0.75f) << c.what << ": the shadow starts at the box's foot (not detached)";
      EXPECT_GT(beyond, lit * 0.9f) << c.what << ": and ends where the box's height does";
      // The lit ground beside the box (in front of its middle, so the box hides none of it)
      // reads even: self-shadowing (acne) would stripe it.
      float lo = 255, hi = 0;
      for (float dx = 0.4f; dx <= 1.2f; dx += 0.1f)
        for (float dz = -0.5f; dz <= 0.0f; dz += 0.1f) {
          // Offsets are scaled by the box's size, so the patch starts 0.4 m from the side of the
          // near box and 2.4 m from the far one.
          const float v = GroundAt(shot, c.box + glm::vec3(-half - dx * c.size, 0, dz * c.size));
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      // An absolute spread on the 0..255 scale, wide enough for smooth shading differences but not
      // for dark stripes.
      EXPECT_LT(hi - lo, 14.0f) << c.what << ": the sunlit ground is not even";
    }
    sp::Image flat = Draw(sp::RenderQuality::Low);
    // Compares the middle of where the shadow would be with its mirror point on the sunny side;
    // with no shadow the two stay within a tenth of each other.
    EXPECT_GT(GroundAt(flat, c.box + glm::vec3(c.size / 2 + length * 0.5f, 0, 0)),
              GroundAt(flat, c.box + glm::vec3(-c.size / 2 - length * 0.5f, 0, 0)) * 0.9f)
        << c.what << ": low quality draws no shadows";
  }
}

TEST_F(SunShadowGlTest, AmbientOcclusionDarkensTheGroundAtABoxsFootAtMediumAndHigh) {
  // No sun: only the even sky light, so any darkening at the foot is the occlusion's.
  Build({0, 2.0f, 0}, {0, 0, 3.0f}, 1.0f);
  for (sp::Light* sun : engine().scene().FindObjectsOfType<sp::Light>()) sun->SetEnabled(false);
  // The box's left side is at x = -0.5, so `foot` is 0.08 away from it and `open` 1.4 away. Both
  // have the same z, which leaves the distance to the box as the main difference.
  const glm::vec3 foot{-0.58f, 0, 2.7f}, open{-1.9f, 0, 2.7f};
  sp::Image plain = Draw(sp::RenderQuality::Low);
  EXPECT_NEAR(GroundAt(plain, foot), GroundAt(plain, open), 3.0f) << "no occlusion at low";
  for (auto quality : {sp::RenderQuality::Medium, sp::RenderQuality::High}) {
    sp::Image shaded = Draw(quality);
    // Can be asked only after Draw, because the answer describes the frame just drawn at this
    // quality.
    if (!renderer_->HdrTarget()) GTEST_SKIP() << "no floating-point target here: no occlusion";
    EXPECT_LT(GroundAt(shaded, foot), GroundAt(shaded, open) - 6.0f) << "the crease where box meets ground";
    const glm::vec3 farOpen{-1.9f, 0, 4.0f};
    // Guards against occlusion that darkens flat ground everywhere: two open points at different
    // depths must stay close to each other.
    EXPECT_NEAR(GroundAt(shaded, open), GroundAt(shaded, farOpen), 4.0f) << "open ground stays even";
  }
}

TEST_F(RendererGlTest, BrightThingsGlowIntoTheirSurroundingsWhereBloomIsOn) {
  sp::MeshRenderer* lamp = nullptr;
  Load([&](sp::Scene& s) {
    sp::Camera& cam = AddCamera(s);
    // A black background and no lights leave the lamp's emission as the only source of brightness.
    cam.clearFlags = sp::CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    sp::Material glowing({0, 0, 0, 1});
    // Far above 1, so the lamp is still at full brightness when clamped, and red is three times
    // blue, which lets the glow's colour be checked.
    glowing.emission = {12.0f, 9.0f, 4.0f};
    lamp = &AddBox(s, "Lamp", {0, 0, 10}, glowing);
  });
  ASSERT_NE(lamp, nullptr);
  // The box covers about 30 px; 30 px right of its edge only the glow can light the picture.
  const int x = kWidth / 2 + 45, y = kHeight / 2;
  renderer_->SetQualityOverride(sp::RenderQuality::High);
  Frames(1);
  if (!renderer_->HdrTarget()) GTEST_SKIP() << "no floating-point target here: no glow";
  sp::Image glow;
  ASSERT_TRUE(renderer_->ReadPixels(glow));
  renderer_->SetQualityOverride(sp::RenderQuality::Low);
  Frames(1);
  EXPECT_FALSE(renderer_->HdrTarget()) << "low draws straight to the screen";
  sp::Image plain;
  ASSERT_TRUE(renderer_->ReadPixels(plain));
  // Read at low quality, which shows that the lamp's brightness does not depend on bloom.
  EXPECT_GT(plain.At(kWidth / 2, y)[0], 240) << "the lamp itself is at full brightness";
  EXPECT_LT(plain.At(x, y)[0], 4) << "without bloom the dark stays dark";
  // Both pictures are read at the same pixel beside the lamp, so the difference between them comes
  // from the change of quality.
  EXPECT_GT(glow.At(x, y)[0], plain.At(x, y)[0] + 8) << "with bloom the lamp lights its surroundings";
  EXPECT_GT(glow.At(x, y)[0], glow.At(x, y)[2]) << "in the lamp's own colour";
}

} // namespace
