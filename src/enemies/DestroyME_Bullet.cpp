/*
 * Schedules its own object's removal at start, so it needs no per-frame timer.
 */
#include "enemies/DestroyME_Bullet.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"

namespace enemies {

void DestroyME_Bullet::Reflect(sp::TypeBuilder<DestroyME_Bullet>&) {}

void DestroyME_Bullet::Start() { scene().Destroy(gameObject(), kLifetime); }

} // namespace enemies
