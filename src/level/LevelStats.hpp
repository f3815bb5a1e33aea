#pragma once
// The figures of one level for its end screens: kills (from the roster's announcements), the
// time played, and the player's shots, hits and head shots (from the first-person framework's
// weapons and hit marks, reached through the roster's handle to the player).

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Signal.hpp"

namespace level {

class LevelStats final : public sp::ComponentOf<LevelStats> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "LevelStats";
  // The figures, for the console.
  static void Reflect(sp::TypeBuilder<LevelStats>& t);

  // The shared instance: the first live copy.
  static inline sp::Handle<LevelStats> Instance;

  int Kills = 0;      // deaths the roster announced
  int Shots = 0;      // rounds the player's weapons fired
  int Hits = 0;       // shots that hurt something
  int HeadShots = 0;  // of them on a head
  double Seconds = 0; // scaled time since the level began, kept until Freeze

  // Hits as a share of shots, 0..100 (0 without a shot).
  [[nodiscard]] int Accuracy() const;
  // The figures as the end screens show them: a line of kills and time, a line of shots.
  [[nodiscard]] std::string KillsLine() const;
  [[nodiscard]] std::string ShotsLine() const;
  // Stop the clock (the level has ended).
  void Freeze() { frozen_ = true; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  sp::Connection kills_;
  double start_ = 0;
  bool frozen_ = false;
  std::vector<int> seenShots_; // each weapon's shot count at the last look
};

} // namespace level
