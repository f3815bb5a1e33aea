#include "content/MenuSceneBuilder.hpp"

#include "core/Scene.hpp"

namespace content {

void MenuSceneBuilder::Build(sp::Scene& scene) {
  // The menu's screens arrive with the front end; the root the screens hang from exists now.
  scene.CreateObject("Canvas");
}

} // namespace content
