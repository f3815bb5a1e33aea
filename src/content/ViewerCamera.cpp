/*
 * Keeps the view as two angles, Yaw and Pitch, and rebuilds the rotation from them each frame
 * instead of turning the transform step by step, so no roll creeps in. Start takes the angles from
 * the placed camera.
 */
#include "content/ViewerCamera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/Engine.hpp"
#include "core/Transform.hpp"
#include "input/InputSystem.hpp"

namespace content {

namespace {
constexpr float kMaxPitch = 80.0f;
constexpr float kRunFactor = 2.0f;
} // namespace

void ViewerCamera::Reflect(sp::TypeBuilder<ViewerCamera>& t) {
  t.Field("WalkSpeed", &ViewerCamera::WalkSpeed)
      .Field("EyeHeight", &ViewerCamera::EyeHeight)
      .Field("Yaw", &ViewerCamera::Yaw)
      .Field("Pitch", &ViewerCamera::Pitch);
}

void ViewerCamera::Start() {
  const glm::vec3 f = transform().forward();
  Yaw = glm::degrees(std::atan2(f.x, f.z));
  // Positive pitch looks down, hence the minus: a forward of (0, -0.5, 0.866) gives 30 degrees.
  // The clamp keeps a rounding error past 1 from making asin return NaN.
  Pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
}

void ViewerCamera::Update() {
  const float dt = engine().time().deltaTime();
  if (dt <= 0) return;   // paused: the view holds still
  sp::InputSystem* input = engine().System<sp::InputSystem>();
  if (!input) return;
  const glm::vec2 look = input->LookDelta();
  Yaw += look.x;
  Pitch = std::clamp(Pitch + look.y, -kMaxPitch, kMaxPitch);
  // Yaw about the world's up, then pitch about the turned right axis.
  transform().SetRotation(glm::angleAxis(glm::radians(Yaw), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(Pitch), glm::vec3(1, 0, 0)));

  const float yaw = glm::radians(Yaw);
  // Built from yaw alone, so looking up or down does not change the walking pace.
  const glm::vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
  const glm::vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
  glm::vec3 move = forward * input->Axis("MoveY") + right * input->Axis("MoveX");
  // Two full axes give a length of 1.41 and are cut to 1; a half-pushed stick keeps its slower
  // pace.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  const float speed = WalkSpeed * (input->IsDown("Run") ? kRunFactor : 1.0f);
  glm::vec3 p = transform().position() + move * speed * dt;
  p.y = EyeHeight;
  transform().SetPosition(p);
}

} // namespace content
