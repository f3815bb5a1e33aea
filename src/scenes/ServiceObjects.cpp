#include "scenes/ServiceObjects.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "services/AdsManager.hpp"

namespace scenes {

void PlaceServices(sp::Scene& scene) { scene.CreateObject("AdsManager").AddComponent<services::AdsManager>(); }

} // namespace scenes
