#pragma once
// A subsystem that joins the frame at fixed places (physics, input and UI, animation,
// rendering, audio). The engine calls these in the frame order described in Engine::Step.

namespace sp {

class Scene;

class StateHasher;

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  // After every component's FixedUpdate of one fixed step: step the simulation and deliver
  // contact and trigger callbacks.
  virtual void FixedStep(double dt) {}
  // Before Update: input and UI events.
  virtual void Input() {}
  // After LateUpdate: animation and its clip events.
  virtual void Animate(double dt) {}
  // Last in the frame, after destroys and scene loads.
  virtual void Render() {}
  // The scene is about to be torn down (its objects still exist).
  virtual void SceneUnloading(Scene& scene) {}
  // A new scene has been built and woken.
  virtual void SceneLoaded(Scene& scene) {}
  // The name of the part of the state hash this system adds to, or null when it keeps no
  // simulation state beyond what the scene's objects and components show.
  [[nodiscard]] virtual const char* StateName() const { return nullptr; }
  // Add the simulation state this system keeps (in a fixed order) to its part of the hash.
  virtual void HashState(StateHasher& h) const {}
};

} // namespace sp
