#pragma once
// The marker of a distance level's goal on the display: a diamond over the goal with the
// metres left, held inside the screen's edges when the goal is off to a side or behind;
// hidden while the game is paused or over.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class Camera;
class GameObject;
class Transform;
namespace ui {
class RectTransform;
class Text;
} // namespace ui
} // namespace sp

namespace scenes {

class ObjectiveMarker final : public sp::ComponentOf<ObjectiveMarker> {
public:
  static constexpr const char* kTypeName = "ObjectiveMarker";
  static void Reflect(sp::TypeBuilder<ObjectiveMarker>& t);
  // Metres above the goal's foot where the marker points.
  static constexpr float kMarkHeight = 4.0f;
  // Canvas units kept between the marker and the screen's sides (room for its label), and
  // between it and the top and bottom (the bars of the display and the banner strip).
  static constexpr float kSideMargin = 100.0f;
  static constexpr float kTopMargin = 170.0f;
  static constexpr float kBottomMargin = 120.0f;

  sp::Handle<sp::Transform> Target;         // the goal
  sp::Handle<sp::GameObject> From;          // whose distance is shown (the player)
  sp::Handle<sp::Camera> Eye;               // the camera the display is seen through
  sp::Handle<sp::ui::RectTransform> Marker; // placed over the goal each frame
  sp::Handle<sp::ui::Text> Label;           // "GOAL 120 m"

  void LateUpdate() override;

private:
  int shownMetres_ = -1;
};

} // namespace scenes
