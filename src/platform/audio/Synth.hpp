#pragma once
// The game's sounds, synthesised at start-up from oscillators, noise and envelopes (no sound
// file is shipped or downloaded): weapon shots, explosions, impacts, footsteps, interface
// sounds, vehicle loops and two short looping music pieces.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/AudioClip.hpp"

namespace sp {

// One entry of the catalogue: the clip name, its length and whether it is made to loop.
struct SynthSound {
  const char* name;
  double length; // seconds
  bool loop;
};

class Synth {
public:
  static constexpr const char* kPistolShot = "pistol_shot";
  static constexpr const char* kRifleShot = "rifle_shot";
  static constexpr const char* kShotgunShot = "shotgun_shot";
  static constexpr const char* kRocketLaunch = "rocket_launch";
  static constexpr const char* kExplosion = "explosion";
  static constexpr const char* kBulletImpact = "bullet_impact";
  static constexpr const char* kRicochet = "ricochet";
  static constexpr const char* kMetalHit = "metal_hit";
  static constexpr const char* kFootstep = "footstep";
  static constexpr const char* kGrenadePin = "grenade_pin";
  static constexpr const char* kGrenadeThrow = "grenade_throw";
  static constexpr const char* kEmptyClick = "empty_click";
  static constexpr const char* kHitTick = "hit_tick";         // our shot hurt something
  static constexpr const char* kHeadShot = "head_shot";       // our shot hit a head
  static constexpr const char* kKillConfirm = "kill_confirm"; // our shot killed
  static constexpr const char* kReload = "reload";
  static constexpr const char* kUiClick = "ui_click";
  static constexpr const char* kPickup = "pickup";
  static constexpr const char* kDeathGrunt = "death_grunt";
  static constexpr const char* kPlayerHurt = "player_hurt";
  static constexpr const char* kHelicopterRotor = "helicopter_rotor";
  static constexpr const char* kTankEngine = "tank_engine";
  static constexpr const char* kJetEngine = "jet_engine";
  static constexpr const char* kCannonShot = "cannon_shot";
  static constexpr const char* kMachineGunShot = "machine_gun_shot";
  static constexpr const char* kLevelComplete = "level_complete";
  static constexpr const char* kGameOver = "game_over";
  static constexpr const char* kMenuTheme = "menu_theme";
  static constexpr const char* kLevelTheme = "level_theme";

  // Music pieces: 8 bars of 4 beats at these tempos.
  static constexpr double kMenuTempo = 96;
  static constexpr double kLevelTempo = 128;
  static constexpr int kMusicBeats = 32;
  // Version of the recipes; raise it whenever a sound changes, so clips kept on disk by an
  // older build are made again.
  static constexpr std::uint32_t kRecipeVersion = 1;

  // Every sound the synthesiser makes, with its length.
  [[nodiscard]] static const std::vector<SynthSound>& Catalogue();
  // Make one sound by name; none for a name outside the catalogue.
  [[nodiscard]] static std::optional<AudioClip> Make(std::string_view name);
};

} // namespace sp
