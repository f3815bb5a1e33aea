#pragma once
// The service objects every scene places while it is built: the object "AdsManager" carrying
// the ads component (the first one placed in a run stays for the whole run; copies placed by
// later scenes remove themselves) and the object "NotificationsManager", one per scene.

namespace sp {
class Scene;
}

namespace scenes {

// Create the service objects in a scene being built.
void PlaceServices(sp::Scene& scene);

} // namespace scenes
