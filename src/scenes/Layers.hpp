#pragma once
// The physics layers of the gameplay scene: bullets and the player's thrown and fired things
// fly through one another (a soldier's round crossing a rocket at the muzzle must not set it
// off in the player's face), and the player's shots are not stopped by rounds in flight.

#include <cstdint>

#include "physics/PhysicsWorld.hpp"

namespace scenes {

inline constexpr int kEnemyBulletLayer = 8;      // soldiers', tanks' and helicopters' rounds
inline constexpr int kPlayerProjectileLayer = 9; // the player's rockets and grenades

// Sets which of the layers above touch each other; the rest of the world touches everything.
inline void ApplyProjectileLayers(sp::PhysicsWorld& physics) {
  physics.SetLayerCollision(kEnemyBulletLayer, kEnemyBulletLayer, false);
  physics.SetLayerCollision(kEnemyBulletLayer, kPlayerProjectileLayer, false);
}

// The layers a player's shot stops on: everything but rounds in flight.
inline constexpr std::uint32_t kShotLayers = ~(1u << kEnemyBulletLayer);

} // namespace scenes
