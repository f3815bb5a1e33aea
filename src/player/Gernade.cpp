/*
 * Runs a grenade from fuse to removal. Start launches the Blast routine, which sleeps through the
 * fuse while Update rebuilds the list of tagged enemies; on waking it swaps the shell for the
 * explosion and strikes the soldiers on that list who are near.
 */
#include "player/Gernade.hpp"

#include <glm/geometric.hpp>

#include "audio/AudioSource.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"

namespace player {

void Gernade::Reflect(sp::TypeBuilder<Gernade>& t) {
  t.Field("GernadeShell", &Gernade::GernadeShell)
      .Field("Explosion", &Gernade::Explosion)
      .Field("Sound", &Gernade::Sound)
      .Field("Enemies", &Gernade::Enemies)
      .Field("radius", &Gernade::radius)
      .Field("power", &Gernade::power)
      .Op("Blast", &Gernade::Blast);
}

void Gernade::Update() {
  Enemies.clear();
  scene().ForEachWithTag("Enemy", [this](sp::GameObject& e) { Enemies.emplace_back(&e); });
}

void Gernade::Start() {
  Play(0);
  StartRoutine(Blast());
}

void Gernade::Play(std::size_t sound) {
  if (sound >= Sound.size() || Sound[sound].empty()) return;
  if (auto* source = gameObject().GetComponent<sp::AudioSource>()) source->PlayOneShot(Sound[sound], 1.0f);
}

sp::Routine Gernade::Blast() {
  co_await sp::Wait{kFuse};
  if (GernadeShell) GernadeShell->SetActive(false);
  if (Explosion) Explosion->SetActive(true);
  const glm::vec3 at = transform().position();
  // A copy, so the loop stays valid even if Enemies changes during the calls below.
  const std::vector<sp::Handle<sp::GameObject>> caught = Enemies; // last frame's list
  for (const auto& handle : caught) {
    sp::GameObject* e = handle.Get();
    // Enemies gone since the lookup are passed over, and one exactly 3.5 away is spared.
    if (!e || glm::distance(e->transform().position(), at) >= kReach) continue;
    auto* soldier = e->GetComponentInParent<enemies::Enemy_Controller>();
    if (!soldier) continue; // tanks and helicopters are not hurt by a hand grenade
    soldier->BlownUp();     // thrown as by an explosion
  }
  Play(1);
  // Delayed because the blast sound plays from this object's own audio source.
  scene().Destroy(gameObject(), kRemoveAfter);
}

} // namespace player
