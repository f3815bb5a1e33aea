// The GL half on a real context: the picture shows the sky, a lit box and the UI on top.
// Runs where a display exists (xvfb-run -a works); skips cleanly elsewhere.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.hpp"
#include "render/Light.hpp"
#include "render/TextureFactory.hpp"

namespace {

// Draws small scenes in a hidden window and judges the pixels read back, using loose colour limits
// because lighting changes the exact values. SetUp brings up video, window and context before the
// engine and renderer, and skips the test at the first step that fails. TearDown releases the
// renderer's GPU data while the context still exists, then takes the rest down in reverse order.
constexpr int kWidth = 320, kHeight = 240;

class RendererGlTest : public sptest::RenderFixture {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, but gtest still runs TearDown, so whatever was not
    // reached must keep its null or false value.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    videoUp_ = true;
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) GTEST_SKIP() << "no GL ES 3 context: " << SDL_GetError();
    // Creating the context also made it current, so the renderer starts with GL available. The
    // base SetUp picks 1280x720, which the next line replaces with the window's size.
    RenderFixture::SetUp();
    renderer_->SetViewport(kWidth, kHeight);
  }
  void TearDown() override {
    // Deleting GL objects needs a live context, so this comes before SDL_GL_DeleteContext.
    if (renderer_) renderer_->ReleaseGpu();
    RenderFixture::TearDown();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem is only closed if this fixture opened it.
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
  // Two triangles share the corners 0 and 2 to make the square.
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.batches = {{nullptr, 0, 6}};
  // The callback hands out the address of the local list, so ui must outlive each frame drawn
  // here.
  renderer_->SetUiSource([&ui] { return &ui; });
  renderer_->settings().skyColor = {0.1f, 0.3f, 0.9f};
  // Fog would shift the colours that are compared below.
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
  const std::uint8_t* centre = Pixel(shot, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[0], 80) << "the red box is in the middle";
  EXPECT_LT(centre[1], 40);
  EXPECT_LT(centre[2], 40);
  // Pixel (10, 10) lies inside the 40 px square only if row 0 of the shot is the top of the
  // picture.
  const std::uint8_t* corner = Pixel(shot, 10, 10);
  EXPECT_LT(corner[0], 30);
  EXPECT_GT(corner[1], 220) << "the UI is drawn over everything, the right way up";
  // Row 8 at mid-width is right of the UI square and above the red box, whose top edge is near row
  // 72.
  const std::uint8_t* sky = Pixel(shot, kWidth / 2, 8);
  EXPECT_GT(sky[2], sky[0] + 60) << "blue sky above the box";
  int yellowRight = 0, yellowLeft = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = Pixel(shot, x, y);
      // Yellow needs strong red and green with little blue: the red box fails on green, the UI
      // square on red and the sky on blue.
      if (p[0] > 80 && p[1] > 80 && p[2] < 40) (x > kWidth / 2 ? yellowRight : yellowLeft)++;
    }
  EXPECT_GT(yellowRight, 50);
  EXPECT_EQ(yellowLeft, 0) << "the picture is mirrored";
  EXPECT_GT(renderer_->Passes()[0].meshes.Batches().size(), 1u);
}

TEST_F(RendererGlTest, AChangedPictureIsUploadedAgain) {
  const sp::ImagePtr tex = std::make_shared<sp::Image>(2, 2);
  // All bytes at 255 give an opaque white picture.
  std::fill(tex->rgba.begin(), tex->rgba.end(), std::uint8_t{255});
  renderer_->settings().fog = false;
  Load([&](sp::Scene& s) {
    AddCamera(s);
    s.CreateObject("Sun").AddComponent<sp::Light>().transform().LookAt({0, 0, 1});
    AddBox(s, "Box", {0, 0, 3}, sp::Material({1, 1, 1, 1}, tex)).transform().SetLocalScale(glm::vec3(3.0f));
  });
  sp::Image before;
  ASSERT_TRUE(renderer_->ReadPixels(before));
  // Clears green and blue and leaves red and alpha, so the picture turns red while its version
  // stays the same.
  for (std::size_t i = 0; i < tex->rgba.size(); i += 4) tex->rgba[i + 1] = tex->rgba[i + 2] = 0;
  Frames(1);
  sp::Image same;
  ASSERT_TRUE(renderer_->ReadPixels(same));
  // A strong green value here means the old white upload is still in use; uploading every frame
  // would fail this.
  EXPECT_GT(same.At(kWidth / 2, kHeight / 2)[1], 150) << "without a version bump the old upload stays";
  ++tex->version;
  Frames(1);
  sp::Image after;
  ASSERT_TRUE(renderer_->ReadPixels(after));
  // The first shot must have been white, or the red result would prove nothing.
  EXPECT_GT(before.At(kWidth / 2, kHeight / 2)[1], 150);
  const std::uint8_t* p = after.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(p[0], p[1] + 100) << "the new (red) pixels show after the version changed";
}

} // namespace
