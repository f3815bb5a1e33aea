#pragma once
// A soldier's bullet: flies straight along its facing and, on touching the player, hurts it.
// It goes at its first contact with anything, and on its own once it has flown farther than
// any zone is wide, so missed shots never pile up over a long level.

#include "core/Component.hpp"

namespace enemies {

class Bullet final : public sp::ComponentOf<Bullet> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Bullet";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<Bullet>& t);

  static constexpr float kSpeed = 20.0f; // units per second
  // Farther than the diagonal of the largest zone (160 x 160 units).
  static constexpr float kReach = 240.0f;
  static constexpr double kLifetime = kReach / kSpeed; // seconds of scaled time

  // Told to the player just before a hit: the compass bearing the shot travelled along, degrees.
  static constexpr sp::Message<float> kShotFrom{"ShotFrom"};

  float BulletDamage = 0.0f; // the shot's damage to the player

  // Sets the removal after the lifetime.
  void Start() override;
  // Flies on along its facing.
  void Update() override;
  // Hurts the player if that is what it met; goes in any case.
  void OnCollisionEnter(const sp::Collision& collision) override;

private:
  bool spent_ = false; // a contact has removed it; later contacts of the same step do nothing
};

} // namespace enemies
