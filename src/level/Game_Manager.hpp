#pragma once
// Runs a level: puts the player at the level's start, releases its first group and then one
// wave each time the field is clear, counts kills, and reports the outcome two seconds after
// the deciding event.

#include <array>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Signal.hpp"
#include "level/EnemiesSpawner.hpp"
#include "level/LevelTables.hpp"

namespace sp {
class GameObject;
}

namespace level {

class Game_Manager final : public sp::ComponentOf<Game_Manager> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Game_Manager";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<Game_Manager>& t);
  // Operations it calls on itself later, by their declared names.
  static constexpr sp::Message<> kCallGameFinished{"CallGameFinished"};
  static constexpr sp::Message<> kCallGameOver{"CallGameOver"};

  // The per-level scene arrays are indexed by level index + this.
  static constexpr int kSceneArrayOffset = 10;
  static constexpr int kSceneArraySize = kLevelCount + kSceneArrayOffset; // length of each per-level scene array

  // The shared instance: the first live copy.
  static inline sp::Handle<Game_Manager> Instance;

  int EnemyKilled = 0;                                   // kills in this level
  int i = 0;                                             // the last wave released
  std::array<int, kLevelCount> TotalEnemies{};           // kill target per level
  std::array<int, kLevelCount> TotalWaves{};             // waves per level
  sp::Handle<sp::GameObject> Player;                     // found by name at start; moved to the level's start point
  sp::Handle<sp::GameObject> Player_Controller;          // switched off when the player dies
  std::vector<sp::Handle<sp::GameObject>> Spawn_Points;  // start points, per level slot
  std::vector<sp::Handle<sp::GameObject>> Start_Enemies; // first groups, switched on at start, per level slot
  std::vector<EnemiesSpawner> EnemiesWaves;              // later waves, per level slot

  // Takes the shared instance.
  void Awake() override;
  // Places the player, wakes the first group, reads the targets; silent while "Music" is 0.
  void Start() override;
  // Gives up the shared instance.
  void OnDestroy() override;

  // One enemy has died.
  void Level_Complete();
  // Release the next wave, if the level has one left.
  void Call_Next_Wave();
  // The player has died.
  void GameOver();
  // Delayed reports of the outcome.
  void CallGameFinished();
  void CallGameOver(); // the loss, then time stands still
  // Ad hooks for buttons.
  void Call_Video_Int();
  void Call_Ads_Int();        // an interstitial unless ads were removed
  void Call_Ads_Banner();     // a rewarded video unless ads were removed
  void Call_Ads_HideBanner(); // no effect
  // A hook without effect.
  void SetTrigersObjects();

  // Whether the outcome of this level has been decided (won or lost).
  [[nodiscard]] bool Decided() const { return outcome_ != Outcome::Playing; }

private:
  // Each death the roster announces counts as Level_Complete.
  sp::Connection kills_;
  enum class Outcome { Playing, Won, Lost };
  Outcome outcome_ = Outcome::Playing;
};

} // namespace level
