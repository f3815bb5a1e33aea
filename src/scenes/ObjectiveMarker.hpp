#pragma once
// The waypoint of a distance level on the display: a small mark over the place with the
// metres to it, plainly secondary to the kill count (every level is won by its kills), on a
// dark plate that reads on any ground, held inside the screen's edges with an arrow toward it
// when it is off to a side or behind; hidden while the game is paused or over.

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
  static constexpr float kSideMargin = 125.0f;
  static constexpr float kTopMargin = 170.0f;
  static constexpr float kBottomMargin = 120.0f;

  sp::Handle<sp::Transform> Target;         // the goal
  sp::Handle<sp::GameObject> From;          // whose distance is shown (the player)
  sp::Handle<sp::Camera> Eye;               // the camera the display is seen through
  sp::Handle<sp::ui::RectTransform> Marker; // placed over the goal each frame
  sp::Handle<sp::ui::Text> Label;           // "waypoint 120 m", with "<" or ">" toward it off screen

  void LateUpdate() override;

private:
  int shownSide_ = 0; // -1 off to the left, 1 to the right, 0 on screen
  int shownMetres_ = -1;
};

} // namespace scenes
