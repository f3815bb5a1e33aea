// The mission list and the level selection with its stepper. The older grid of 30 level
// buttons is built too (the mission buttons of missions 2..6 are its first five entries),
// but only the mission list and the stepper lead anywhere in this scene.

#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "frontend/LevelTexts.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/ScreenLink.hpp"
#include "scenes/MenuSceneParts.hpp"
#include "scenes/ZoneWorld.hpp"
#include "ui/Image.hpp"
#include "ui/Sprite.hpp"
#include "ui/Text.hpp"

namespace scenes::menu {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

// The lock and the three stars every level button carries.
void AddLockAndStars(sp::Scene& s, sp::GameObject& button, frontend::MainMenu& menu, std::size_t k, glm::vec2 size) {
  sp::GameObject& lock = Box(s, "Locked", button, kCentre, size, {0, 0}, {0.1f, 0.1f, 0.1f, 0.75f});
  Caption(s, "Text", lock, "LOCKED", std::min(size.y * 0.3f, 26.0f), kCentre, size, {0, 0}, kDim, true);
  Shown(lock, false);
  sp::GameObject& score = Box(s, "Score", button, {0.5f, 0.0f}, {size.x, 20}, {0, 14}, {0, 0, 0, 0});
  for (int star = 1; star <= 3; ++star)
    Box(s, "Star" + std::to_string(star), score, kCentre, {14, 14}, {-22.0f + 22.0f * (star - 1), 0}, kGold)
        .GetComponent<sp::ui::Image>()
        ->raycastTarget = false;
  menu.LevelStars[k] = &score;
}

sp::GameObject* ChildNamed(sp::GameObject& parent, std::string_view name) {
  for (sp::Transform* child : parent.transform().Children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

// The mission cards' pictures of their zones, made once.
constexpr glm::vec4 kPostcardTint{0.62f, 0.62f, 0.6f, 1};     // an open mission
constexpr glm::vec4 kLockedPostcardTint{0.3f, 0.3f, 0.3f, 1}; // a locked one, greyed
const sp::ui::SpritePtr& Postcard(int zone, glm::vec2 size) {
  static std::array<sp::ui::SpritePtr, ZoneWorld::kZoneCount> made;
  sp::ui::SpritePtr& p = made[static_cast<std::size_t>(zone)];
  if (!p) p = sp::ui::Sprite::Whole(ZoneWorld::Postcard(zone, static_cast<int>(size.x), static_cast<int>(size.y)));
  return p;
}

void BuildMissions(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu) {
  sp::GameObject& screen = Screen(s, "GameMode", canvas, {0, 0, 0, 0}, false);
  menu.GameMode = &screen;
  Caption(s, "Title", screen, "SELECT MISSION", 52, kTop, {800, 80}, {0, -110}, kSand, true);
  constexpr glm::vec2 card{340, 150};
  for (int mission = 1; mission <= 6; ++mission) {
    const int column = (mission - 1) % 3, row = (mission - 1) / 3; // two rows of three missions
    const float x = -370.0f + 370.0f * static_cast<float>(column);
    const float y = 95.0f - 175.0f * static_cast<float>(row);
    const std::string caption = "MISSION " + std::to_string(mission) + "\n" +
                                frontend::kMissionButtonTitles[static_cast<std::size_t>(mission - 1)];
    sp::GameObject& button =
        On(Btn(s, "Mission" + std::to_string(mission), screen, caption, kCentre, card, {x, y}, kCard, 28), m,
           frontend::MainMenu::kGameModeSelection_Btn, mission);
    // Each card shows its zone, dimmed under the words.
    const sp::ui::SpritePtr& postcard = Postcard(mission - 1, card);
    auto* picture = button.GetComponent<sp::ui::Image>();
    picture->sprite = postcard;
    picture->color = kPostcardTint;
    if (mission == 1) continue;
    const auto j = static_cast<std::size_t>(mission - 2);
    menu.Level_Buttons[j] = &Shown(button, false);
    AddLockAndStars(s, button, menu, j, card);
    sp::GameObject& locked =
        Box(s, "Mission" + std::to_string(mission) + "Locked", screen, kCentre, card, {x, y}, kLockedPostcardTint);
    locked.GetComponent<sp::ui::Image>()->sprite = postcard;
    Caption(s, "Text", locked, caption + "\nLOCKED", 24, kCentre, card, {0, 0}, kDim, true);
    menu.Locked_Level_Buttons[j] = &locked;
  }
  On(Btn(s, "Play", screen, "PLAY", {1, 0}, {260, 76}, {-170, 100}, kGo), m, frontend::MainMenu::kGameMode_Play);
  sp::GameObject& cover = Box(s, "WeaponLock", screen, {1, 0}, {260, 76}, {-170, 100}, kLockedGrey);
  Caption(s, "Text", cover, "PICK A MISSION", 22, kCentre, {260, 76}, {0, 0}, kDim, true);
  menu.WeaponLock = &cover;
  On(Btn(s, "Back", screen, "BACK", {0, 0}, {200, 64}, {140, 100}), m, frontend::MainMenu::kGameMode_Back);
}

void BuildLevelSelection(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu) {
  sp::GameObject& screen = Screen(s, "LevelSelection", canvas, {0, 0, 0, 0}, false);
  menu.LevelSelection = &screen;
  menu.MissionTitle =
      &Caption(s, "MissionTitle", screen, frontend::kMissionTitles[0], 54, kTop, {900, 80}, {0, -110}, kSand, true);

  sp::GameObject& stepper = Box(s, "LevelNo_Selection", screen, kCentre, {700, 320}, {0, 0}, kPanel);
  menu.LevelNo_Selection = &stepper;
  Caption(s, "LevelLabel", stepper, "LEVEL", 26, kTop, {300, 40}, {0, -36}, kDim, true);
  menu.L_Btn = &On(Btn(s, "L_Btn", stepper, "<", kTop, {110, 110}, {-200, -120}, kOlive, 60), m,
                   frontend::MainMenu::kButtons_LR, "Left");
  menu.Level_D_No = &Caption(s, "Level_D_No", stepper, "01", 84, kTop, {240, 120}, {0, -120}, kGold, true);
  menu.R_Btn = &On(Btn(s, "R_Btn", stepper, ">", kTop, {110, 110}, {200, -120}, kOlive, 60), m,
                   frontend::MainMenu::kButtons_LR, "Right");
  Caption(s, "RewardLabel", stepper, "REWARD   COINS                 GOLD", 22, kBottom, {640, 34}, {0, 92}, kDim,
          true);
  menu.Level_Description = &Caption(s, "Level_Description", stepper, frontend::LevelDescriptions()[0], 34, kBottom,
                                    {640, 50}, {40, 50}, kSand, true);

  On(Btn(s, "Play", screen, "PLAY", kBottom, {340, 86}, {0, 110}, kGo, 40), m,
     frontend::MainMenu::kLevelSelection_Play);
  sp::GameObject& playOff = Box(s, "PlayOff", screen, kBottom, {340, 86}, {0, 110}, kLockedGrey);
  Caption(s, "Text", playOff, "LOCKED", 36, kCentre, {340, 86}, {0, 0}, kDim, true);
  menu.PlayOff_Btn[0] = &playOff;
  menu.Back_Btns[frontend::MainMenu::kBackLevelSelection] = &Shown(
      On(Btn(s, "Back", screen, "BACK", {0, 0}, {200, 64}, {140, 100}), m, frontend::MainMenu::kLevelSelection_Back),
      false);

  // The older grid: levels 6..30 (1..5 are the mission buttons), its description and cover.
  sp::GameObject& grid = Screen(s, "LevelGrid", screen, {0, 0, 0, 0}, false);
  for (int k = frontend::MainMenu::kLockableMissions; k < level::kLevelCount; ++k) {
    const int column = k % 10, row = k / 10; // rows of ten levels
    const float x = -500.0f + 111.0f * static_cast<float>(column);
    const float y = 150.0f - 110.0f * static_cast<float>(row);
    sp::GameObject& button =
        On(Btn(s, "Level" + std::to_string(k + 1), grid, std::to_string(k + 1), kCentre, {100, 96}, {x, y}, kCard, 30),
           m, frontend::MainMenu::kLevel_Btn, k);
    menu.Level_Buttons[static_cast<std::size_t>(k)] = &button;
    AddLockAndStars(s, button, menu, static_cast<std::size_t>(k), {100, 96});
  }
  menu.M_Description = &Caption(s, "M_Description", grid, "", 30, kBottom, {640, 50}, {0, 190}, kSand, true);
  menu.PlayOff_Btn[1] = &Box(s, "PlayOff", grid, kBottom, {340, 86}, {0, 110}, kLockedGrey);
}
} // namespace

void BuildSelectionScreens(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& menuObject,
                           frontend::MainMenu& menu) {
  BuildMissions(scene, canvas, menuObject, menu);
  BuildLevelSelection(scene, canvas, menuObject, menu);
  // The mission list's Play opens the level selection on the mission's first level. A
  // mission can be chosen only once it is open, so its first level is playable: after the
  // menu's own steps (which cover Play), the link uncovers Play and shows the way back.
  if (sp::GameObject* play = menu.GameMode ? ChildNamed(*menu.GameMode, "Play") : nullptr) {
    auto& link = play->AddComponent<frontend::ScreenLink>();
    link.Hide = menu.PlayOff_Btn[0];
    link.Show = menu.Back_Btns[frontend::MainMenu::kBackLevelSelection];
    On(*play, *play, frontend::ScreenLink::kOpen);
  }
  // The main menu's mission button leads to the mission list.
  if (sp::GameObject* missions = menu.Menu ? ChildNamed(*menu.Menu, "Missions") : nullptr)
    if (auto* link = missions->GetComponent<frontend::ScreenLink>()) {
      link->Show = menu.GameMode;
      link->Hide = menu.Menu;
    }
}

} // namespace scenes::menu
