#pragma once
// Walks the camera through the level from the look and move actions until the player's own
// controller takes over: mouse or right stick turn it, the move keys or left stick walk it
// over the ground at eye height, run doubles the pace.

#include "core/Component.hpp"

namespace content {

class ViewerCamera final : public sp::ComponentOf<ViewerCamera> {
public:
  static constexpr const char* kTypeName = "ViewerCamera";
  static void Reflect(sp::TypeBuilder<ViewerCamera>& t);

  float WalkSpeed = 4.0f;   // units per second
  float EyeHeight = 1.7f;   // units above the ground plane
  float Yaw = 0.0f;         // degrees, 0 looks along +Z
  float Pitch = 0.0f;       // degrees, positive looks down

  void Start() override;
  void Update() override;
};

} // namespace content
