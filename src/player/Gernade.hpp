#pragma once
// The grenade's blast: two seconds after the throw the explosion shows, every soldier within
// reach dies as by an explosion, and the grenade goes 1.5 s later. It never hurts the player.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class Gernade final : public sp::ComponentOf<Gernade> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Gernade";
  // The shell, effect, sounds and reach values, for the console.
  static void Reflect(sp::TypeBuilder<Gernade>& t);

  static constexpr double kFuse = 2.0;        // seconds of game time from the throw
  static constexpr float kReach = 3.5f;       // soldiers closer than this die
  static constexpr double kRemoveAfter = 1.5; // seconds from the blast to the grenade's removal

  sp::Handle<sp::GameObject> GernadeShell;         // hidden at the blast
  sp::Handle<sp::GameObject> Explosion;            // shown at the blast
  std::vector<std::string> Sound;                  // 0: at the start, 1: at the blast
  std::vector<sp::Handle<sp::GameObject>> Enemies; // objects tagged "Enemy", each frame
  float radius = 0;                                // kept for the scene; the blast uses its fixed reach
  float power = 0;                                 // kept for the scene, like radius

  // Plays the first sound and lights the fuse.
  void Start() override;
  // Looks up the soldiers again, so the blast sees last frame's.
  void Update() override;

  // The fuse: wait, show the blast, kill the soldiers in reach, remove the grenade.
  sp::Routine Blast();

private:
  void Play(std::size_t sound);
};

} // namespace player
