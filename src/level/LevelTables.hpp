#pragma once
// The per-level numbers of the game: every table has one row per level index 0..29. The
// rows are the published level design; each manager copies the columns it owns from here.

#include <array>
#include <string_view>

namespace level {

inline constexpr int kLevelCount = 30;
inline constexpr int kLevelsPerMission = 5;
// Scene indices: every level is played in the same gameplay scene.
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kGameplaySceneIndex = 1;

// What drives play: mode letter, kill target, waves, and the coin and gold paid on a win.
struct PlayRow {
  const char* mode;
  int killTarget;
  int waves;
  int coins;
  int gold;
};

// The general catalogue's columns (the level catalogue component copies the current row).
struct CatalogueRow {
  int levelTime;
  int totalEnemies;
  int targetDistance;
  int et1, et2, et3, et4, et5;
  int reward;
};

// The objective manager's own columns; its mode and reward come from the two tables above.
struct ObjectiveRow {
  int levelTime;
  int totalEnemies;
  int targetDistance;
  int et1, et2, et3, et4, et5;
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
inline constexpr int LevelInMission(int index) { return index % kLevelsPerMission + 1; }

} // namespace level
