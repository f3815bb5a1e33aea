// The mission and level selection of the menu: the mission list, the level stepper and the
// older grid of level buttons. Every index into the 30 levels is kept inside 0..29, so a
// finished game ("UnlockedLevels" 30) or a step below the first level never reads past the
// tables.

#include <algorithm>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "frontend/MainMenu.hpp"
#include "native/AnalyticsChannel.hpp"
#include "progress/ProgressKeys.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace frontend {

namespace {
constexpr int kLastLevel = level::kLevelCount - 1;
constexpr int kPerMission = level::kLevelsPerMission;

[[nodiscard]] int ClampLevel(int index) { return std::clamp(index, 0, kLastLevel); }

// The direct child of an object by name, inactive ones included.
sp::GameObject* ChildNamed(sp::GameObject& parent, std::string_view name) {
  for (sp::Transform* child : parent.transform().Children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}
} // namespace

const std::string& MainMenu::DescriptionOf(int index) const {
  return Descriptions[static_cast<std::size_t>(ClampLevel(index))];
}

void MainMenu::MissionSelection_Controller() {
  const int unlocked = progress::Read(progress::UnlockedLevels);
  SetText(MissionTitle, kMissionTitles[0]);
  LevelNum = 0;
  // Missions opened so far beyond the first; each opens at the fifth level of the one before.
  const int opened = unlocked < kPerMission ? 0 : std::min(unlocked / kPerMission, kLockableMissions);
  for (int j = 0; j < opened; ++j) {
    SetShown(Level_Buttons[static_cast<std::size_t>(j)], true);
    SetShown(Locked_Level_Buttons[static_cast<std::size_t>(j)], false);
  }
  if (opened > 0) {
    SetText(MissionTitle, kMissionTitles[static_cast<std::size_t>(opened)]);
    LevelNum = opened * kPerMission;
  }
  // With every level done there is no level 30: the last level stays selected.
  Level = ClampLevel(unlocked);
  // The number shown is the level Play loads, within its mission: a mission's first level reads
  // "01" (not "5"), and a finished game's last level "05".
  num = Level % kPerMission + 1;
  SetText(Level_D_No, "0" + std::to_string(num));
}

void MainMenu::BackinLevelSelection() {
  MissionSelection_Controller();
  const int unlocked = progress::Read(progress::UnlockedLevels);
  SetText(Level_Description, DescriptionOf(unlocked));
  SetShown(PlayOff_Btn[0], false);
  L_NO = unlocked;
  // The last step's level is a real level too, so stepping back from a finished game lands
  // on level 28 with its own description.
  Level_NumIncreased = ClampLevel(unlocked);
  num2 = 0;
}

void MainMenu::MainMenu_play_Btn() {
  SetShown(Menu, false);
  SetShown(LevelSelection, true);
  ShowBackButton(kBackLevelSelection);
  SendScreenView("LevelSelection");
  BackinLevelSelection();
  Btn_Sound();
}

void MainMenu::GameModeSelection_Btn(int mission) {
  if (mission >= 1 && mission <= static_cast<int>(kMissionButtonTitles.size())) {
    progress::Write(progress::LevelMode, mission);
    SetText(MissionTitle, kMissionButtonTitles[static_cast<std::size_t>(mission - 1)]);
    Level = (mission - 1) * kPerMission;
    SetText(Level_Description, DescriptionOf(Level));
  }
  SetShown(PlayOff_Btn[0], false);
  Btn_Sound();
  L_NO = progress::Read(progress::UnlockedLevels);
  SetShown(LevelNo_Selection, true);
  Level_NumIncreased = 0;
  num = 1;
  SetText(Level_D_No, "01");
  GM_Check = true;
  LevelNum = Level;
  SetShown(WeaponLock, false);
  if (progress::Read(progress::LevelSelect) == 0) {
    SetShown(L_Btn, true);
    SetShown(R_Btn, true);
  }
}

void MainMenu::Buttons_LR(const std::string& ButtonName) {
  const auto shownIndex = [this] { return LevelNum + num - 1; };
  if (ButtonName == "Left" && num >= 2) {
    --num;
    SetText(Level_D_No, "0" + std::to_string(num));
    if (shownIndex() > L_NO) {
      SetText(Level_Description, kLockedText);
      SetShown(PlayOff_Btn[0], true);
      if (num2 >= 0) --num2;
    } else if (Level_NumIncreased == 0 && num2 <= 0) {
      // Below "UnlockedLevels" 1 there is no level before it: level 0 stands in.
      Level = ClampLevel(L_NO - 1);
      SetText(Level_Description, DescriptionOf(Level));
      SetShown(PlayOff_Btn[0], false);
    } else if (num2 == 1) {
      SetText(Level_Description, DescriptionOf(Level));
      SetShown(PlayOff_Btn[0], false);
      num2 = 0;
    } else if (num2 <= 0) {
      SetText(Level_Description, DescriptionOf(Level_NumIncreased - 1));
      Level = ClampLevel(Level - 1);
      Level_NumIncreased = Level;
      SetShown(PlayOff_Btn[0], false);
    }
  } else if (ButtonName == "Right" && num <= 4) {
    ++num;
    SetText(Level_D_No, "0" + std::to_string(num));
    if (shownIndex() > L_NO) {
      SetText(Level_Description, kLockedText);
      SetShown(PlayOff_Btn[0], true);
      if (num2 <= 3) ++num2;
    } else {
      Level = ClampLevel(Level + 1);
      SetText(Level_Description, DescriptionOf(Level));
      Level_NumIncreased = Level;
      SetShown(PlayOff_Btn[0], false);
    }
  }
  Btn_Sound();
  progress::Write(progress::LevelNo, Level);
}

void MainMenu::LevelSelection_Play() {
  SetShown(LevelSelection, false);
  SetShown(Shop, true);
  ShowBackButton(kBackShop);
  SetShown(PlayOff_Btn[1], true);
  SendScreenView("Shop");
  Btn_Sound();
}

void MainMenu::LevelSelection_Back() {
  SetShown(Menu, true);
  SetShown(LevelSelection, false);
  ShowBackButton(kBackMenu);
  MissionSelection_Controller();
  num = 1;
  Btn_Sound();
}

void MainMenu::GameMode_Play() {
  if (!GM_Check) return;
  SetShown(LevelSelection, true);
  LockLevels();
  SetShown(GameMode, false);
  SetShown(PlayOff_Btn[0], true);
}

void MainMenu::GameMode_Back() {
  SetShown(GameMode, false);
  SetShown(Menu, true);
  GM_Check = false;
  SetShown(PlayOff_Btn[0], true);
  Btn_Sound();
}

void MainMenu::LockLevels() {
  for (i = 0; i < level::kLevelCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    SetShown(LevelStars[k], false);
    sp::GameObject* button = Level_Buttons[k].Get();
    if (!button) continue;
    if (sp::GameObject* lock = ChildNamed(*button, "Locked")) lock->SetActive(true);
    if (auto* b = button->GetComponent<sp::ui::Button>()) b->SetEnabled(false);
    if (sp::GameObject* score = ChildNamed(*button, "Score"))
      for (const char* star : {"Star1", "Star2", "Star3"})
        if (sp::GameObject* s = ChildNamed(*score, star))
          if (auto* image = s->GetComponent<sp::ui::Image>()) image->SetEnabled(false);
  }
}

void MainMenu::Level_Btn(int level) {
  // Only real levels: the grid has no button outside 0..29.
  if (level - 1 >= i || level < 0 || level > kLastLevel) return;
  progress::Write(progress::LevelNo, level);
  LS_Check = true;
  SetShown(PlayOff_Btn[1], false);
  SetText(M_Description, DescriptionOf(level));
  Btn_Sound();
}

} // namespace frontend
