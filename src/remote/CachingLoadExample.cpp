#include "remote/CachingLoadExample.hpp"

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"

namespace remote {

sp::Handle<CachingLoadExample> CachingLoadExample::Instance;

void CachingLoadExample::Reflect(sp::TypeBuilder<CachingLoadExample>& t) {
  t.Instance(&Instance);
  t.Field("Patches", &CachingLoadExample::Patches);
  t.Op("MainCall", &CachingLoadExample::MainCall);
}

void CachingLoadExample::Start() {
  if (Instance && Instance.Get() != this) {
    // The copy that came with a later load of the menu: the first one already serves.
    scene().Destroy(gameObject());
    return;
  }
  Instance = this;
  // Only a root object can outlive its scene.
  if (gameObject().transform().Parent() == nullptr) scene().DontDestroyOnLoad(gameObject());
  else sp::LogWarning("level packs: {} is not a root object and goes with its scene", gameObject().name());
}

void CachingLoadExample::MainCall() {
  sp::Log("level packs: downloads are not available in this build; packs loaded so far stay as they are");
}

bool CachingLoadExample::SetPatch(int index, sp::GameObject& packTemplate) {
  if (index < 0 || index >= static_cast<int>(Patches.size())) {
    sp::LogWarning("level packs: no slot {} for a pack (slots 0..{})", index, Patches.size() - 1);
    return false;
  }
  Patches[static_cast<std::size_t>(index)] = &packTemplate;
  return true;
}

bool CachingLoadExample::HasPatch(int index) const {
  if (index < 0 || index >= static_cast<int>(Patches.size())) return false;
  return static_cast<bool>(Patches[static_cast<std::size_t>(index)]);
}

} // namespace remote
