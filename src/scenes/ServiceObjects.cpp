#include "scenes/ServiceObjects.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "services/AdsManager.hpp"
#include "services/NotificationsManager.hpp"

namespace scenes {

void PlaceServices(sp::Scene& scene) {
  scene.CreateObject("AdsManager").AddComponent<services::AdsManager>();
  // Each scene has its own: the comeback reward is paid wherever the player returns.
  scene.CreateObject("NotificationsManager").AddComponent<services::NotificationsManager>();
}

} // namespace scenes
