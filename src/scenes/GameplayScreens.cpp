/*
 * Assembles the UI canvas that lies over a level and connects it to the level's UI_Manager. Build
 * creates the canvas, then runs one helper per layer. Each helper makes its widgets, aims its
 * buttons at the manager's object with a UI_Manager message, and stores pointers to what it made
 * in the manager's fields. No state is kept here, so those pointers are the link between the
 * screens and the manager. The order of the calls matters, because layers made later are meant to
 * lie over earlier ones.
 */
#include "scenes/GameplayScreens.hpp"

#include <fmt/format.h>

#include <array>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "frontend/SettingsScreen.hpp"
#include "input/InputSystem.hpp"
#include "level/LevelClock.hpp"
#include "level/LevelTables.hpp"
#include "level/Roster.hpp"
#include "level/UI_Manager.hpp"
#include "progress/ProgressKeys.hpp"
#include "progress/SettingKeys.hpp"
#include "scenes/Icons.hpp"
#include "scenes/KillCounter.hpp"
#include "scenes/SettingsScreenBuilder.hpp"
#include "scenes/UiFactory.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace scenes {

namespace {
using sp::ui::TextAnchor;
// Solid: nothing of the HUD, the gun or the world reads through a window.
constexpr glm::vec4 kPanelColor{0.05f, 0.07f, 0.05f, 1.0f};
// Also the colour of plain text in the HUD and the windows, so a change here reaches well beyond
// the titles.
constexpr glm::vec4 kTitleColor{0.97f, 0.93f, 0.78f, 1};
// Used for the reward figures as well as the "LEVEL COMPLETE" title.
constexpr glm::vec4 kWinColor{0.98f, 0.84f, 0.3f, 1};
constexpr glm::vec4 kLossColor{0.95f, 0.35f, 0.28f, 1};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kWideButton{300, 76};
// Big enough to read across the room, small enough for "LEVEL COMPLETE" on one line.
constexpr float kTitleSize = 52.0f;
constexpr float kWindowDrop = -30.0f;

// One title per mission, in mission order. The size comes from the level tables: too many titles
// fail to compile, while too few leave null pointers at the end that would reach the banner's
// format call.
const std::array<const char*, level::kLevelCount / level::kLevelsPerMission> kMissionTitles{
    "Enemy's Den", "Boulder Trail", "Antarctic Wars", "The Dying Forest", "Nuclear Dump", "Civil Defence"};

// A centred window with a title, for the pause and end screens.
sp::GameObject& Window(sp::Scene& scene, const char* name, sp::GameObject& canvas, const char* title,
                       glm::vec4 titleColor, glm::vec2 size) {
  // A little below the middle, clear of the objective line at the top.
  sp::GameObject& screen = UiFactory::Panel(scene, name, canvas, kCentre, size, {0, kWindowDrop}, kPanelColor);
  // The label hangs from the window's top edge and is 40 units narrower than the window, so a 520
  // wide window gives its title 480.
  UiFactory::Label(scene, "Title", screen, title, kTitleSize, {0.5f, 1.0f}, {size.x - 40, 90}, {0, -70},
                   TextAnchor::MiddleCenter, titleColor, true);
  // The window is handed back still active; callers that want it hidden at the start switch it off
  // themselves.
  return screen;
}

void Controls(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& manager, level::UI_Manager& ui) {
  // Both layers stretch over the whole canvas so their corner anchors are the screen's.
  sp::GameObject& controls = UiFactory::Panel(scene, "InGameGUI", canvas, kCentre, {1280, 720});
  // Stretching replaces the 1280 by 720 given above, which serves only as a starting size.
  controls.GetComponent<sp::ui::RectTransform>()->StretchToParent();
  UiFactory::Button(scene, "Pause", controls, "II", manager, level::UI_Manager::kPause_Btn, {1.0f, 1.0f}, {76, 76},
                    {-56, -56});
  ui.InGameGUI = &controls;
}

void Information(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& manager, level::UI_Manager& ui,
                 level::Roster* roster, int levelIndex) {
  sp::GameObject& info = UiFactory::Panel(scene, "InGame_Gui", canvas, kCentre, {1280, 720});
  info.GetComponent<sp::ui::RectTransform>()->StretchToParent();
  // The plate backs both the clock and the kill count. Being 430 wide and shifted by 105, it spans
  // -110 to 320 about the top centre, which leaves 10 units outside the clock's left edge (-100)
  // and the counter's right edge (310).
  sp::GameObject& plate =
      UiFactory::Panel(scene, "ClockPlate", info, {0.5f, 1.0f}, {430, 56}, {105, -40}, {0.03f, 0.04f, 0.03f, 0.4f});
  // The plate is only a backdrop, so it must not catch clicks meant for what lies beneath it.
  plate.GetComponent<sp::ui::Image>()->raycastTarget = false;
  sp::GameObject& clock = UiFactory::Label(scene, "Timers", info, "00:00", 34, {0.5f, 1.0f}, {200, 50}, {0, -40},
                                           TextAnchor::MiddleCenter, kTitleColor, true);
  clock.AddComponent<level::LevelClock>();
  if (roster) roster->Clock = &clock;
  sp::GameObject& kills = UiFactory::Label(scene, "Kills", info, "", 26, {0.5f, 1.0f}, {200, 50}, {210, -40},
                                           TextAnchor::MiddleLeft, kTitleColor, true);
  // The counter is given the clock's object and the plate's rectangle as plain pointers, so those
  // two must stay alive as long as it uses them. All three sit under the same layer.
  auto& counter = kills.AddComponent<KillCounter>();
  counter.Level = levelIndex;
  counter.Clock = &clock;
  counter.Plate = plate.GetComponent<sp::ui::RectTransform>();
  // Missions count from 1, hence the minus one when picking a title. levelIndex is used directly
  // as the row of the play table, so it must be a valid row: a negative value would turn into a
  // huge index in the cast.
  const int mission = level::MissionOf(levelIndex);
  // The banner is itself a button, wired to the manager with kHideText. The level number is padded
  // to two digits, so level 3 of a mission reads "Level 03".
  sp::GameObject& text = UiFactory::Button(
      scene, "MissionDescription", info,
      fmt::format("{}  -  Level {:02}   Kill {} enemies", kMissionTitles[static_cast<std::size_t>(mission - 1)],
                  level::LevelInMission(levelIndex),
                  level::PlayTable()[static_cast<std::size_t>(levelIndex)].killTarget),
      manager, level::UI_Manager::kHideText, {0.5f, 1.0f}, {600, 50}, {0, -100});
  text.GetComponentInChildren<sp::ui::Text>()->fontSize = 22;
  // The manager gets the text inside the button, not the button object that was named
  // "MissionDescription".
  ui.MissionDescription = text.GetComponentInChildren<sp::ui::Text>();
  // Easy to mix up: InGame_Gui is this layer with the clock, kills and banner, while InGameGUI is
  // the layer holding the pause button.
  ui.InGame_Gui = &info;
}

void Pause(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& manager, level::UI_Manager& ui) {
  // Clear of the mission banner at the top at every window shape.
  sp::GameObject& pause = Window(scene, "Pause_GUI", canvas, "PAUSED", kTitleColor, {520, 520});
  UiFactory::Button(scene, "Resume", pause, "RESUME", manager, level::UI_Manager::kResume_Btn, kCentre, kWideButton,
                    {0, 85});
  UiFactory::Button(scene, "Restart", pause, "RESTART", manager, level::UI_Manager::kRestart_Btn, kCentre, kWideButton,
                    {0, -5});
  UiFactory::Button(scene, "Home", pause, "HOME", manager, level::UI_Manager::kHome_Btn, kCentre, kWideButton,
                    {0, -185});
  pause.SetActive(false);
  ui.Pause_GUI = &pause;
  // The settings take the pause screen's place while they are up.
  SettingsScreenLayout layout;
  layout.size = {900, 660}; // as tall as the window allows above a bottom banner
  layout.offset = {0, 25};
  layout.shade = true;
  // The settings go on the canvas rather than inside the pause window, so they can show while that
  // window is inactive. They are built after it because ReturnTo needs its address.
  frontend::SettingsScreen& settings = BuildSettingsScreen(scene, canvas, layout);
  settings.ReturnTo = &pause;
  settings.gameObject().SetActive(false);
  // Added last because its target is the settings object, which has to exist first. It fills the
  // gap left at -95: the four buttons stand at 85, -5, -95 and -185, and with a height of 76 that
  // leaves 14 units between them.
  UiFactory::Button(scene, "Settings", pause, "SETTINGS", settings.gameObject(), frontend::SettingsScreen::kOpen,
                    kCentre, kWideButton, {0, -95});
}

void GameOver(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& manager, level::UI_Manager& ui) {
  sp::GameObject& over = Window(scene, "GameOver_GUI", canvas, "MISSION FAILED", kLossColor, {680, 500});
  // Fixed text only; nothing in this function changes the player's armour.
  UiFactory::Label(scene, "Lost", over, "You were killed in action. Your armour is lost.", 24, kCentre, {600, 40},
                   {0, 95}, TextAnchor::MiddleCenter, kTitleColor);
  // The kills and shots lines start empty, and the manager is given their text components so that
  // they can be filled in later.
  ui.LossKills_Text =
      UiFactory::Label(scene, "Kills", over, "", 22, kCentre, {620, 34}, {0, 45}, TextAnchor::MiddleCenter, kTitleColor)
          .GetComponent<sp::ui::Text>();
  ui.LossShots_Text =
      UiFactory::Label(scene, "Shots", over, "", 22, kCentre, {620, 34}, {0, 10}, TextAnchor::MiddleCenter, kTitleColor)
          .GetComponent<sp::ui::Text>();
  UiFactory::Button(scene, "Restart", over, "RETRY", manager, level::UI_Manager::kRestart_Btn, kCentre, kWideButton,
                    {0, -75});
  UiFactory::Button(scene, "Home", over, "HOME", manager, level::UI_Manager::kHome_Btn, kCentre, kWideButton,
                    {0, -165});
  over.SetActive(false);
  ui.GameOver_GUI = &over;
}

// A picture of the given size, centred at an offset from the parent's centre.
void Picture(sp::Scene& scene, const char* name, sp::GameObject& parent, const sp::ui::SpritePtr& sprite, float size,
             glm::vec2 offset) {
  // White leaves the sprite's own colours untinted.
  auto* image =
      UiFactory::Panel(scene, name, parent, kCentre, {size, size}, offset, {1, 1, 1, 1}).GetComponent<sp::ui::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
}

void Complete(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& manager, level::UI_Manager& ui) {
  sp::GameObject& done = Window(scene, "GameCompete_GUI", canvas, "LEVEL COMPLETE", kWinColor, {700, 516});
  ui.WinKills_Text = UiFactory::Label(scene, "Kills", done, "", 22, kCentre, {640, 34}, {0, 122},
                                      TextAnchor::MiddleCenter, kTitleColor)
                         .GetComponent<sp::ui::Text>();
  ui.WinShots_Text =
      UiFactory::Label(scene, "Shots", done, "", 22, kCentre, {640, 34}, {0, 88}, TextAnchor::MiddleCenter, kTitleColor)
          .GetComponent<sp::ui::Text>();
  // The reward: each figure with its word and its coin or ingot between them.
  UiFactory::Label(scene, "CoinsCaption", done, "Coins", 30, kCentre, {200, 44}, {-130, 40}, TextAnchor::MiddleRight,
                   kTitleColor);
  // The icon sits between two 200 wide labels centred at -130 and 130. The caption is
  // right-aligned and ends at -30, the figure is left-aligned and starts at 30, and the 38 wide
  // coin covers -19 to 19, leaving 11 units on each side. A wider icon or a moved label eats into
  // that gap.
  Picture(scene, "CoinsIcon", done, Icons::Coin(), 38, {0, 40});
  sp::GameObject& coins = UiFactory::Label(scene, "Scores_Text", done, "0", 40, kCentre, {200, 44}, {130, 40},
                                           TextAnchor::MiddleLeft, kWinColor, true);
  UiFactory::Label(scene, "GoldCaption", done, "Gold", 30, kCentre, {200, 44}, {-130, -10}, TextAnchor::MiddleRight,
                   kTitleColor);
  Picture(scene, "GoldIcon", done, Icons::Ingot(), 42, {0, -10});
  sp::GameObject& gold = UiFactory::Label(scene, "CoinsEarned_Text", done, "0", 40, kCentre, {200, 44}, {130, -10},
                                          TextAnchor::MiddleLeft, kWinColor, true);
  UiFactory::Button(scene, "Next", done, "NEXT", manager, level::UI_Manager::kNext_Btn, kCentre, kWideButton, {0, -85});
  // The two smaller buttons share a row: 200 wide and centred at -110 and 110, they leave 20 units
  // between them.
  UiFactory::Button(scene, "Restart", done, "RESTART", manager, level::UI_Manager::kRestart_Btn, kCentre, {200, 70},
                    {-110, -175});
  UiFactory::Button(scene, "Home", done, "HOME", manager, level::UI_Manager::kHome_Btn, kCentre, {200, 70},
                    {110, -175});
  done.SetActive(false);
  ui.GameCompete_GUI = &done;
  // Mind the names: the coins figure goes to Scores_Text, and the gold figure goes to
  // CoinsEarned_Text.
  ui.Scores_Text = coins.GetComponent<sp::ui::Text>();
  ui.CoinsEarned_Text = gold.GetComponent<sp::ui::Text>();
}

// Unlike the pause and end screens, this one is not switched off here. The window is a child of
// the cover, so hiding Tutorial_Image hides both.
void Tutorial(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& manager, level::UI_Manager& ui) {
  // A dim cover with the window on it: the tutorial stands over the HUD like the pause does.
  sp::GameObject& cover = UiFactory::Cover(scene, "Tutorial_Image", canvas, {0, 0, 0, 0.45f});
  sp::GameObject& picture = Window(scene, "Window", cover, "HOW TO FIGHT", kTitleColor, {900, 560});
  // The controls the player has: keys and mouse on a computer, the on-screen ones on touch.
  constexpr std::array<const char*, 7> keyLines{
      "Move with W A S D and look with the mouse; Space jumps, Shift runs.",
      "Fire with the left mouse button; hold the right one to zoom; R reloads.",
      "Q or the wheel takes the next weapon, 1 to 5 pick one; C crouches behind cover.",
      "G takes a grenade in hand (fire throws it); H uses a health pack; Esc pauses.",
      "Your first shot alerts every soldier: they run for cover and fire back.",
      "Kill the enemies the mission asks for to complete the level.",
      "",
  };
  constexpr std::array<const char*, 7> touchLines{
      "Move with the stick at the bottom left; look by dragging on the screen.",
      "FIRE shoots while held; ZOOM aims; RELOAD reloads; RUN runs while held.",
      "WEAPON takes the next weapon; CROUCH ducks behind cover.",
      "GRENADE takes a grenade in hand (FIRE throws it); MEDKIT heals.",
      "The II button at the top right pauses.",
      "Your first shot alerts every soldier: they run for cover and fire back.",
      "Kill the enemies the mission asks for to complete the level.",
  };
  // Either setting or the presence of a touch screen is enough for the touch text. The choice is
  // made once, while the labels are being built.
  const bool touch = progress::Read(progress::ShowTouchControls) == 1 || progress::Read(progress::TouchControls) == 1 ||
                     sp::InputSystem::HasTouchScreen();
  // Both arrays must have the same length, since a reference can be chosen between them only if
  // their types match. That is why the keyboard list is filled up with an empty string.
  const auto& lines = touch ? touchLines : keyLines;
  // Rows are 44 units apart, from -140 for the first to -404 for the seventh. Empty strings make
  // no label, so the keyboard text ends with its sixth row at -360.
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (*lines[k])
      UiFactory::Label(scene, fmt::format("Line{}", k), picture, lines[k], 21, {0.5f, 1.0f}, {840, 40},
                       {0, -140 - 44 * static_cast<float>(k)}, TextAnchor::MiddleLeft, kTitleColor);
  UiFactory::Button(scene, "Close", picture, "GOT IT", manager, level::UI_Manager::kHide_Tutorial, {0.5f, 0.0f},
                    kWideButton, {0, 60});
  ui.Tutorial_Image = &cover;
}
} // namespace

// managerObject is the target of the manager's buttons while manager receives the pointers, so the
// two should belong together. levelIndex must be a valid row of the play table, and roster may be
// null, in which case the clock is still made but not recorded there.
sp::GameObject& GameplayScreens::Build(sp::Scene& scene, level::UI_Manager& manager, sp::GameObject& managerObject,
                                       int levelIndex, level::Roster* roster) {
  sp::GameObject& canvas = UiFactory::Canvas(scene, "GameUI", 10);
  Controls(scene, canvas, managerObject, manager);
  Information(scene, canvas, managerObject, manager, roster, levelIndex);
  // An invisible cover under the pause and end screens: it keeps clicks off the level.
  sp::GameObject& dark = UiFactory::Cover(scene, "DarkScreen", canvas, {0, 0, 0, 0.45f});
  // Made before the windows so that it lies beneath them, and hidden until it is needed.
  dark.SetActive(false);
  manager.DarkScreen = &dark;
  Pause(scene, canvas, managerObject, manager);
  GameOver(scene, canvas, managerObject, manager);
  Complete(scene, canvas, managerObject, manager);
  Tutorial(scene, canvas, managerObject, manager);
  return canvas;
}

} // namespace scenes
