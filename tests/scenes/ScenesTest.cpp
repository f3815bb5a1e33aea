// Both scenes build headless with every system of the game, and their buttons and the
// viewer work through the same paths a player uses.

#include <gtest/gtest.h>

#include "app/Console.hpp"
#include "app/Game.hpp"
#include "core/DebugLog.hpp"
#include "input/InputSystem.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavigationSystem.hpp"
#include "support/GameFixture.hpp"

namespace {

// Drives the menu and level scenes by console scripts, each a list of commands paired with the
// replies expected. The scripts press buttons by their object path, read texts, properties and
// saved preferences, and so follow the way from the menu into a level and back.
class ScenesTest : public sptest::GameFixture {};

TEST_F(ScenesTest, TheMenuRoadLeadsIntoALevelAndNextComesBackWithTheNextLevelOpen) {
  // The order matters, since each press needs the screen that the step before it opened. Winning
  // level 0 has to set UnlockedLevels to 1 and preselect level 1, which the selection shows as
  // "02" because the label counts from one. The time scale is read after the return, so that a
  // level which slowed or stopped time can't leave the menu in that state.
  const sptest::Script road = {
      {"scene 0", "ok"},
      {"active /Canvas/Menu/Play", "ok true"},
      {"text /Canvas/Menu/Play/Text", "ok \"PLAY\""},
      {"press /Canvas/Menu/Play", "ok"},
      {"active /Canvas/LevelSelection", "ok true"},
      {"get MainMenu.Level", "ok 0"},
      {"press /Canvas/LevelSelection/Play", "ok"},
      {"active /Canvas/Shop", "ok true"},
      {"press /Canvas/Shop/Play", "ok"},
      {"active /Canvas/LoadingScreen", "ok true"},
      {"frames 1", "ok"},
      {"count.name \"Main Camera\"", "ok 1"},
      {"pref.get LevelNo", "ok {\"int\":0}"},
      // Win the level; the complete screen comes up, and Next goes back to the selection.
      {"call UI_Manager.LevelFinsihed 0 0", "ok"},
      {"advance 6", "ok"},
      {"active /GameUI/GameCompete_GUI", "ok true"},
      {"press /GameUI/GameCompete_GUI/Next", "ok"},
      {"frames 2", "ok"}, // the menu loads at the end of the first, starts in the second
      {"timescale", "ok 1"},
      {"active /Canvas/LevelSelection", "ok true"},
      {"active /Canvas/Menu", "ok false"},
      {"pref.get UnlockedLevels", "ok {\"int\":1}"},
      {"pref.get LevelSelect", "ok {\"int\":0}"},
      {"get MainMenu.Level", "ok 1"},
      {"text /Canvas/LevelSelection/LevelNo_Selection/Level_D_No", "ok \"02\""},
      {"active /Canvas/LevelSelection/PlayOff", "ok false"},
  };
  Expect(road);
  // The road ends where it began, in the menu scene.
  EXPECT_EQ(game_->engine().scene().index(), 0);
}

TEST_F(ScenesTest, ColoursLayoutAndMaterialsAreReachableAsVectors) {
  // Each value written is read back, so an "ok" that changed nothing would show. Malformed writes
  // have to be refused: three numbers for a four-part colour, or a word for a vector. An index
  // past the last material is an error too.
  const sptest::Script table = {
      {"scene 0", "ok"},
      {"get /Canvas/Menu/Title:Text.color", "ok [0.97,0.93,0.78,1]"},
      {"set /Canvas/Menu/Title:Text.color [1, 0, 0, 0.5]", "ok"},
      {"get /Canvas/Menu/Title:Text.color", "ok [1,0,0,0.5]"},
      {"set /Canvas/Menu/Title:Text.color [1, 0, 0]", "error"},
      {"get /Canvas/Menu/Play:RectTransform.sizeDelta", "ok [380,96]"},
      {"set /Canvas/Menu/Play:RectTransform.anchoredPosition [0, 250]", "ok"},
      {"get /Canvas/Menu/Play:RectTransform.anchoredPosition", "ok [0,250]"},
      {"set /Canvas/Menu/Play:RectTransform.pivot \"middle\"", "error"},
      {"get /Ground:MeshRenderer.materials[0].color", "ok [1,1,1,1]"},
      {"set /Ground:MeshRenderer.materials[0].color [0.5, 0.5, 0.5, 1]", "ok"},
      {"get /Ground:MeshRenderer.materials[0].color", "ok [0.5,0.5,0.5,1]"},
      {"get /Ground:MeshRenderer.materials[1].color", "error"},
  };
  Expect(table);
}

TEST_F(ScenesTest, ExitAsksTheApplicationToClose) {
  ASSERT_EQ(Ask("pref.set int AddsFree 1"), "ok"); // no video over the prompt
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("press /Canvas/Menu/Exit"), "ok");
  // Pressing Exit only opens the prompt; the request to quit must wait for Yes.
  EXPECT_FALSE(game_->engine().QuitRequested());
  ASSERT_EQ(Ask("press /Canvas/Exit/Panel/Yes"), "ok");
  EXPECT_TRUE(game_->engine().QuitRequested());
}

} // namespace
