/*
 * Carries a bullet along its own facing and turns its first lasting contact into damage, an effect
 * and its own removal. Start looks up the player that OnCollisionEnter compares contacts with, and
 * sets a removal time for a bullet that meets nothing. Once a contact has been dealt with, spent_
 * makes later ones do nothing.
 */
#include "enemies/HeliBullet.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/DamageHandler.hpp"
#include "level/Roster.hpp"
#include "physics/Collision.hpp"

namespace enemies {

void HeliBullet::Reflect(sp::TypeBuilder<HeliBullet>& t) {
  t.Field("Bullethit_Effect", &HeliBullet::Bullethit_Effect).Field("Player", &HeliBullet::Player);
}

void HeliBullet::Start() {
  Player = level::Roster::Of(&level::Roster::Player);
  scene().Destroy(gameObject(), kLifetime);
}

void HeliBullet::Update() {
  // Scaled by frame time: a 0.02 s frame moves it 70 * 0.02 = 1.4 units.
  transform().Translate(transform().forward() * (kSpeed * static_cast<float>(engine().time().deltaTime())));
}

void HeliBullet::OnCollisionEnter(const sp::Collision& collision) {
  if (spent_) return;
  sp::GameObject* other = collision.gameObject.Get();
  if (!other) return;
  if (sp::GameObject* player = Player.Get(); player && other == player)
    if (auto* health = player->GetComponent<sp::fps::DamageHandler>()) {
      sp::fps::Hit hit;
      hit.amount = kDamage;
      hit.kind = sp::fps::DamageKind::Shot;
      hit.inflictor = sp::Handle<sp::GameObject>(&gameObject());
      hit.point = transform().position();
      hit.direction = transform().forward();
      hit.collider = collision.collider;
      (void)health->TakeHit(hit);
    }
  const sp::Transform* root = &other->transform();
  while (root->Parent()) root = root->Parent();
  // Both the touched object and its topmost ancestor need the tag, so a tagged part under an
  // untagged root still stops the bullet. Leaving before spent_ is set keeps later contacts live.
  if (other->tag() == "Tank" && root->gameObject().tag() == "Tank") return;
  if (Bullethit_Effect) {
    sp::GameObject& hit = scene().Instantiate(*Bullethit_Effect, transform().position(), glm::quat(1, 0, 0, 0));
    scene().Destroy(hit, kEffectLifetime);
  }
  spent_ = true;
  scene().Destroy(gameObject());
}

} // namespace enemies
