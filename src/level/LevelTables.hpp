#pragma once
// The per-level numbers of the game: every table has one row per level index 0..29. The
// rows are the published level design; each manager copies the columns it owns from here.

#include <array>
#include <string_view>

namespace level {

inline constexpr int kLevelCount = 30;      // levels in the game
inline constexpr int kLevelsPerMission = 5; // six missions of five
// Scene indices: every level is played in the same gameplay scene.
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kGameplaySceneIndex = 1; // the gameplay scene; kMenuSceneIndex the menu

// What drives play: mode letter, kill target, waves, and the coin and gold paid on a win.
struct PlayRow {
  const char* mode; // "D" distance, "S" survival, "KC" kill count
  int killTarget;   // kills that win the level
  int waves;        // groups released in turn, the first included
  int coins;        // paid on a win
  int gold;         // paid on a win
};

// The general catalogue's columns (the level catalogue component copies the current row).
struct CatalogueRow {
  int levelTime;               // the time the level allows
  int totalEnemies;            // soldiers in the level
  int targetDistance;          // how far the goal of a distance level lies
  int et1, et2, et3, et4, et5; // soldiers of each type
  int reward;                  // the catalogue's reward figure
};

// The objective manager's own columns; its mode and reward come from the two tables above.
struct ObjectiveRow {
  int levelTime;               // as in the catalogue
  int totalEnemies;            // as in the catalogue
  int targetDistance;          // as in the catalogue
  int et1, et2, et3, et4, et5; // as in the catalogue
};

// Mode, kill target, waves and rewards by level index.
const std::array<PlayRow, kLevelCount>& PlayTable();
// The general catalogue by level index.
const std::array<CatalogueRow, kLevelCount>& CatalogueTable();
// The objective catalogue by level index.
const std::array<ObjectiveRow, kLevelCount>& ObjectiveTable();

// A stored level index brought into 0..29 before any table is read; logs when it had to move
// it, naming the reader.
int ClampLevelIndex(int index, std::string_view reader);
// The stored "LevelNo", clamped.
int CurrentLevel(std::string_view reader);
// Mission 1..6 and level within the mission 1..5 of a level index.
inline constexpr int MissionOf(int index) { return index / kLevelsPerMission + 1; }
inline constexpr int LevelInMission(int index) { return index % kLevelsPerMission + 1; } // level 1..5 within it

} // namespace level
