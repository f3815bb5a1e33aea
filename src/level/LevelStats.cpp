/*
 * Gathers the player's figures mostly by polling: Update compares each weapon's shot counter with
 * its last known value and copies the hit counts from the HUD, while kills arrive through the
 * roster's signal. KillsLine and ShotsLine format whatever was gathered last.
 */
#include "level/LevelStats.hpp"

#include <fmt/format.h>

#include <cmath>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/FpsHud.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "level/Roster.hpp"

namespace level {

void LevelStats::Reflect(sp::TypeBuilder<LevelStats>& t) {
  t.Field("Kills", &LevelStats::Kills)
      .Field("Shots", &LevelStats::Shots)
      .Field("Hits", &LevelStats::Hits)
      .Field("HeadShots", &LevelStats::HeadShots)
      .Field("Seconds", &LevelStats::Seconds)
      .Instance(&LevelStats::Instance);
}

void LevelStats::Awake() {
  if (!Instance) Instance = this;
}

void LevelStats::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void LevelStats::Start() {
  start_ = engine().time().time();
  if (Roster* roster = Roster::Instance.Get()) kills_ = roster->Killed.Connect([this](const Kill&) { ++Kills; });
}

void LevelStats::Update() {
  // Freezing stops shots and hits along with the clock; Kills still follows the signal.
  if (frozen_) return;
  Seconds = engine().time().time() - start_;
  sp::GameObject* player = Roster::Of(&Roster::Player).Get();
  if (!player) return;
  // Shots: each weapon's count as it grows (a weapon's own reset is no shot).
  if (const auto* holder = player->GetComponent<sp::fps::WeaponHolder>()) {
    // New slots start at -1, meaning not yet seen, so rounds already on a weapon's counter at the
    // first look are not added.
    seenShots_.resize(holder->weapons.size(), -1);
    for (std::size_t k = 0; k < holder->weapons.size(); ++k)
      if (const sp::fps::Weapon* w = holder->weapons[k].Get()) {
        // A counter going from 4 to 7 adds 3; one that falls to 0 adds nothing and becomes the new
        // baseline below.
        if (seenShots_[k] >= 0 && w->shotsFired > seenShots_[k]) Shots += w->shotsFired - seenShots_[k];
        seenShots_[k] = w->shotsFired;
      }
  }
  if (const auto* hud = player->GetComponent<sp::fps::FpsHud>()) {
    Hits = hud->hitsScored;
    HeadShots = hud->headsScored;
  }
}

int LevelStats::Accuracy() const {
  if (Shots <= 0) return 0;
  // Hits are capped at Shots to keep the result within 100: 7 hits from 5 shots give 100, 1 from 3
  // gives 33.
  return static_cast<int>(std::lround(100.0 * std::min(Hits, Shots) / Shots));
}

std::string LevelStats::KillsLine() const {
  // Rounds to the nearest second: 125.6 becomes 126 and prints as 2:06.
  const long whole = std::lround(std::max(0.0, Seconds));
  return fmt::format("Kills {}    Time {}:{:02}    Head shots {}", Kills, whole / 60, whole % 60, HeadShots);
}

std::string LevelStats::ShotsLine() const {
  return fmt::format("Shots {}    Hits {}    Accuracy {}%", Shots, Hits, Accuracy());
}

} // namespace level
