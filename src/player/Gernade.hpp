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
  static constexpr const char* kTypeName = "Gernade";
  static void Reflect(sp::TypeBuilder<Gernade>& t);

  static constexpr double kFuse = 2.0;       // seconds of game time from the throw
  static constexpr float kReach = 3.5f;      // soldiers closer than this die
  static constexpr double kRemoveAfter = 1.5;

  sp::Handle<sp::GameObject> GernadeShell;   // hidden at the blast
  sp::Handle<sp::GameObject> Explosion;      // shown at the blast
  std::vector<std::string> Sound;            // 0: at the start, 1: at the blast
  std::vector<sp::Handle<sp::GameObject>> Enemies;   // objects tagged "Enemy", each frame
  float radius = 0;   // kept for the scene; the blast uses its fixed reach
  float power = 0;

  void Start() override;
  void Update() override;

  sp::Routine Blast();

private:
  void Play(std::size_t sound);
};

} // namespace player
