// The first-play tutorial names the controls the player has: keys and mouse on a computer,
// the on-screen stick and buttons where the touch controls show; jump and zoom in both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameFixture.hpp"

namespace {

class TutorialTextTest : public sptest::GameFixture {
protected:
  // Every line of the tutorial, joined.
  std::string Tutorial() {
    std::string all;
    for (int k = 0; k < 7; ++k) {
      const std::string got = Ask("text /GameUI/Tutorial_Image/Window/Line" + std::to_string(k));
      if (got.rfind("ok ", 0) == 0) all += got.substr(3) + "\n";
    }
    return all;
  }
};

TEST_F(TutorialTextTest, AComputerGetsKeysAndMouseAndATouchScreenItsButtons) {
  struct Case {
    int touch;
    std::vector<std::string> says, never;
  };
  const Case cases[] = {
      {0, {"W A S D", "mouse", "Space jumps", "zoom", "Q or the wheel", "Esc pauses"}, {"stick", "dragging", "FIRE"}},
      {1, {"stick", "dragging", "FIRE", "ZOOM", "WEAPON", "pauses"}, {"W A S D", "mouse button"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Ask("pref.set int ShowTouchControls " + std::to_string(c.touch)), "ok");
    PlayLevel(0);
    const std::string text = Tutorial();
    for (const auto& s : c.says) EXPECT_NE(text.find(s), std::string::npos) << c.touch << " says " << s << "\n" << text;
    for (const auto& s : c.never) EXPECT_EQ(text.find(s), std::string::npos) << c.touch << " never " << s;
  }
}

} // namespace
