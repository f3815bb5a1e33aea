#include "player/Gernade.hpp"

#include <glm/geometric.hpp>

#include "audio/AudioSource.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"

namespace player {

namespace {
// The soldier behaviour is reached by its type name and named members, as any caller in the
// scene would reach it.
constexpr std::string_view kSoldierType = "Enemy_Controller";

sp::Component* SoldierOf(sp::GameObject& o) {
  for (sp::Component* c : o.GetComponents<sp::Component>())
    if (c->Type().name == kSoldierType) return c;
  return nullptr;
}
} // namespace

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
  const std::vector<sp::Handle<sp::GameObject>> caught = Enemies;   // last frame's list
  for (const auto& handle : caught) {
    sp::GameObject* e = handle.Get();
    if (!e || glm::distance(e->transform().position(), at) >= kReach) continue;
    sp::Component* soldier = SoldierOf(*e);
    if (!soldier) continue;
    if (const sp::OpInfo* die = soldier->Type().FindOp("Die"); die && die->arity == 0) {
      sp::CallResult r = die->invoke(*soldier, {});
      if (r.routine.Valid()) soldier->StartRoutine(std::move(r.routine));
    }
    if (const sp::FieldInfo* exploded = soldier->Type().FindField("Exploded"); exploded && exploded->type->name == "bool")
      *static_cast<bool*>(exploded->address(static_cast<void*>(soldier))) = true;
  }
  Play(1);
  scene().Destroy(gameObject(), kRemoveAfter);
}

} // namespace player
