#pragma once
// Builds one scene. Prepare does heavy work that touches no scene object (for example baking
// the navigation mesh from the level geometry) and may run on a worker thread; Build creates
// the objects on the main thread. Both run for immediate and background loads alike.

#include <functional>
#include <memory>

namespace sp {

class Scene;

class SceneBuilder {
public:
  virtual ~SceneBuilder() = default;
  // Heavy work without scene access; report progress from 0 to 1 through the callback.
  virtual void Prepare(const std::function<void(float)>& progress) {}
  // Create the scene's objects and templates.
  virtual void Build(Scene& scene) = 0;
};

// Makes a fresh builder for each load of a scene index.
using SceneFactory = std::function<std::unique_ptr<SceneBuilder>()>;

} // namespace sp
