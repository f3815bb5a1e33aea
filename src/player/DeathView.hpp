#pragma once
// The moment of death seen from the eyes: the view sinks to the ground and rolls over while
// the screen darkens to red and the gun in hand drops out of view, in the seconds before the
// game-over screen.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class Transform;
namespace fps {
class DamageHandler;
}
namespace ui {
class Image;
}
} // namespace sp

namespace player {

class DeathView final : public sp::ComponentOf<DeathView> {
public:
  static constexpr const char* kTypeName = "DeathView";
  static void Reflect(sp::TypeBuilder<DeathView>& t);
  // Seconds of game time the fall takes (the level freezes two seconds after the death).
  static constexpr float kFallSeconds = 1.2f;
  // Metres the eyes sink, and degrees the view rolls and tips up.
  static constexpr float kDrop = 1.35f;
  static constexpr float kRoll = 70.0f;
  static constexpr float kTip = -12.0f;
  // Metres the guns drop below the view (out of sight at any field of view) and degrees they
  // tip forward as they go.
  static constexpr float kGunDrop = 0.9f;
  static constexpr float kGunTip = 40.0f;
  // Opacity of the red at the end of the fall.
  static constexpr float kShade = 0.5f;

  sp::Handle<sp::fps::DamageHandler> Health;   // whose death is watched
  sp::Handle<sp::Transform> Eye;               // the camera's pivot
  sp::Handle<sp::ui::Image> Shade;             // the red cover, hidden until the death
  std::vector<sp::Handle<sp::Transform>> Guns; // the guns held before the eyes

  // How far the fall has gone, 0 (alive) to 1.
  [[nodiscard]] float Progress() const { return progress_; }

  void LateUpdate() override;

private:
  bool falling_ = false;
  double start_ = 0;
  float progress_ = 0;
  glm::vec3 fromPosition_{0.0f};
  std::vector<glm::vec3> gunsFrom_;   // each gun's place when the fall began
  std::vector<glm::quat> gunsTurned_; // and its turn
  glm::quat fromRotation_{1, 0, 0, 0};
};

} // namespace player
