/*
 * Turns the player's pass through a trigger box into a request on the catalogue object, which
 * Start looks up once through the roster.
 */
#include "level/CheckPoint.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "level/GameManager.hpp"
#include "level/Roster.hpp"
#include "physics/BoxCollider.hpp"

namespace level {

void CheckPoint::Reflect(sp::TypeBuilder<CheckPoint>& t) { t.Field("GameManager", &CheckPoint::GameManager); }

void CheckPoint::Start() { GameManager = Roster::Of(&Roster::Catalogue); }

void CheckPoint::OnTriggerEnter(sp::Collider& other) {
  if (const auto body = Roster::Of(&Roster::PlayerBody); !body || &other.gameObject() != body.Get()) return;
  // Switched off before the catalogue is checked, so the point is spent even when none was found.
  if (auto* box = gameObject().GetComponent<sp::BoxCollider>()) box->SetEnabled(false);
  if (!GameManager) return;
  if (auto* catalogue = GameManager->GetComponent<level::GameManager>()) {
    catalogue->StartRoutine(level::GameManager::kCall_Enemy);
    catalogue->No_EnemyCall = 1;
  }
}

} // namespace level
