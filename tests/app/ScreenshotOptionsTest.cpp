// The command line of screenshots and of the starting scene.

#include <gtest/gtest.h>

#include "app/Options.hpp"

namespace apptest {
namespace {

// Covers how --screenshot changes the meaning of other options. With it, --frames no longer
// implies headless and --script no longer starts the console, while the seed is fixed unless
// --seed is given. The same variant is reassigned for each command line, so every step first
// asserts that it holds options and then reads them afresh.
TEST(ScreenshotOptionsTest, AScreenshotRunsInAWindowWithFramesAndAFixedSeed) {
  auto parsed = app::ParseOptions({"--screenshot", "shot.png", "--frames", "30", "--scene", "1"});
  // The message is evaluated only when the assertion fails, that is, when the variant does hold
  // the error text; otherwise std::get would throw.
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << std::get<std::string>(parsed);
  // Refers into `parsed`, so it describes this first command line only until the variant is
  // reassigned.
  const app::Options& o = std::get<app::Options>(parsed);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_FALSE(o.headless) << "--frames does not make a screenshot headless";
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.scene, 1);
  EXPECT_EQ(o.seed, app::kScreenshotSeed);

  // The order of the options does not matter, and --seed wins over the fixed one.
  parsed = app::ParseOptions({"--frames", "2", "--seed", "5", "--screenshot", "a.png"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
  EXPECT_FALSE(std::get<app::Options>(parsed).headless);
  EXPECT_EQ(std::get<app::Options>(parsed).seed, 5u);

  parsed = app::ParseOptions({"--screenshot", "a.png"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
  EXPECT_EQ(std::get<app::Options>(parsed).frames, 1) << "one frame by default";

  // A script sets the scene up in the window before the frames; it is no console run.
  parsed = app::ParseOptions({"--script", "setup.txt", "--screenshot", "a.png", "--frames", "4"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << std::get<std::string>(parsed);
  EXPECT_FALSE(std::get<app::Options>(parsed).headless);
  EXPECT_FALSE(std::get<app::Options>(parsed).console);
  EXPECT_EQ(std::get<app::Options>(parsed).script, "setup.txt");

  parsed = app::ParseOptions({"--scene", "1", "--frames", "3"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
  // The counterpart without a screenshot: here --frames does make the run headless.
  EXPECT_TRUE(std::get<app::Options>(parsed).headless);
  EXPECT_EQ(std::get<app::Options>(parsed).scene, 1);
  EXPECT_EQ(std::get<app::Options>(app::ParseOptions({})).scene, 0);
}

TEST(ScreenshotOptionsTest, ImpossibleScreenshotsAreRefused) {
  // Zero frames are fine in other runs, but a screenshot needs at least one to show, and a
  // headless or console run conflicts with its window.
  const std::vector<std::vector<std::string>> cases = {
      {"--screenshot"},
      {"--screenshot", ""},
      {"--screenshot", "a.png", "--frames", "0"},
      {"--screenshot", "a.png", "--headless"},
      {"--console", "--screenshot", "a.png"},
      {"--scene"},
      {"--scene", "-1"},
      {"--scene", "one"},
  };
  for (const auto& args : cases) {
    const auto result = app::ParseOptions(args);
    const auto* error = std::get_if<std::string>(&result);
    ASSERT_NE(error, nullptr) << "accepted: " << ::testing::PrintToString(args);
    EXPECT_FALSE(error->empty());
  }
}

} // namespace
} // namespace apptest
