/*
 * Throws a set of pieces outward from this object's position. Start runs Burst once, and Burst
 * waits for Delay before it reads the position and pushes.
 */
#include "enemies/PiecesBurst.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

void PiecesBurst::Reflect(sp::TypeBuilder<PiecesBurst>& t) {
  t.Field("Pieces", &PiecesBurst::Pieces)
      .Field("Delay", &PiecesBurst::Delay)
      .Field("Strength", &PiecesBurst::Strength)
      .Field("Radius", &PiecesBurst::Radius)
      .Field("Upwards", &PiecesBurst::Upwards)
      .Op("Burst", &PiecesBurst::Burst);
}

void PiecesBurst::Start() { StartRoutine(Burst()); }

sp::Routine PiecesBurst::Burst() {
  co_await sp::Wait{Delay};
  const glm::vec3 centre = transform().position();
  // The impulse is multiplied by mass so that heavy and light pieces gain the same speed: at
  // Strength 9 a piece of mass 1000 gets 9000, which is 9 units per second. Pieces that are gone
  // or have no body are skipped.
  for (const auto& h : Pieces)
    if (sp::GameObject* piece = h.Get())
      if (auto* body = piece->GetComponent<sp::Rigidbody>())
        body->AddExplosionForce(Strength * body->mass, centre, Radius, Upwards, sp::ForceMode::Impulse);
}

} // namespace enemies
