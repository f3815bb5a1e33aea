#pragma once
// The layout of every level in the shared gameplay scene, read from content/levels.json:
// where the player starts, the first enemy group, the wave groups, trigger volumes with the
// area each wakes, checkpoints and the distance target. Positions are relative to the centre
// of the level's zone (one zone per mission).

#include <array>
#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelTables.hpp"
#include "scenes/ZoneWorld.hpp"

namespace scenes {

// One enemy as a level places it.
struct EnemyPlacement {
  std::string kind = "soldier"; // "soldier", "tank", "heli", "jet", "turret" or "submarine"
  std::string model;            // a tank's ("JS 122", "T-90") or helicopter's ("Heli", "Heli1") name
  int type = 0;                 // soldier type 0..4
  glm::vec3 at{0.0f};           // where it stands
  float yaw = 0;                // degrees about +y, 0 faces +z
  int destination = 0;          // what it does when alerted, 0..4
  glm::vec3 combat{0.0f};       // its combat position; a tank's stand-by or a helicopter's hover point
  bool hasCombat = false;       // the layout gives a combat position
  bool patrol = false;          // it walks to and fro until alerted
};

// A group switched on as a whole: enemies and the explosive drums among them.
struct EnemyGroup {
  std::vector<EnemyPlacement> enemies; // in the layout's order
  std::vector<glm::vec3> drums;        // drum positions
};

// A box that wakes an enemy area when the player walks in.
struct TriggerVolume {
  glm::vec3 center{0.0f}; // the box's centre
  glm::vec3 size{4.0f};   // its full size
  EnemyGroup area;        // switched on when the player walks in
};

// A box that reports the player's body passing once.
struct CheckpointVolume {
  glm::vec3 center{0.0f}; // the box's centre
  glm::vec3 size{4.0f};   // its full size
};

// A resupply crate on the ground.
struct CrateSpot {
  glm::vec3 at{0.0f}; // where it stands
  int rounds = 0;     // rounds for each gun's reserve (the pistol takes half)
  int grenades = 0;   // hand grenades in it
  int missiles = 0;   // rockets for the launcher in it
};

// A prop a level stands beside a combat position to hide its soldier from the player. It is
// part of the zone's ground, so it stands in every level of the zone.
struct CoverPlacement {
  ZoneProp::Kind kind = ZoneProp::Kind::Crate; // one of the zone props' kinds
  glm::vec3 at{0.0f};                          // the centre of its base
  float yaw = 0;                               // degrees about +y
};

// One level's layout, positions relative to its zone's centre.
struct LevelLayout {
  glm::vec3 start{0.0f};                     // where the player starts
  float startYaw = 0;                        // the player's facing there, degrees about +y
  glm::vec3 distanceTarget{0.0f};            // where the distance target stands before it is moved out
  EnemyGroup firstGroup;                     // awake from the start
  std::vector<EnemyGroup> waves;             // waves 1, 2, ...: the first group is wave 0
  std::vector<TriggerVolume> triggers;       // in the layout's order
  std::vector<CheckpointVolume> checkpoints; // in the layout's order
  std::vector<CrateSpot> crates;             // resupply on the way
  std::vector<CoverPlacement> cover;         // props beside its soldiers' combat positions
};

// Every level's layout and what was wrong with the file. A level with an error is left
// empty (default start, no enemies) and the others are kept.
struct LevelLayouts {
  std::array<LevelLayout, level::kLevelCount> levels{}; // by level index
  std::vector<std::string> errors;                      // "levels.json: level 4: waves[1].enemies[0].type: ..."
  std::vector<std::string> warnings;                    // usable but suspicious (a wave the level never releases)
};

// The zones: one per mission, laid out along +z, each a square of this size.
inline constexpr float kZoneSize = 160.0f;
inline constexpr float kZoneSpacing = 400.0f; // distance between zone centres along z
// The world position of a zone's centre (mission 0..5).
[[nodiscard]] glm::vec3 ZoneOrigin(int zone);

// Parse a layout file's text; `fileName` names it in the messages.
[[nodiscard]] LevelLayouts ParseLevelLayouts(std::string_view text, std::string_view fileName);
// Read and parse a layout file; a missing or unreadable file is one error and empty levels.
[[nodiscard]] LevelLayouts LoadLevelLayouts(const std::filesystem::path& file);

} // namespace scenes
