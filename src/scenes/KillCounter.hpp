#pragma once
// The kill counter of the in-level display: "KILLS 3 / 6", the kills so far against the
// level's kill target, as the wave manager counts them. The level's one objective: once the
// clock beside it has gone (the first kill takes it), its plate closes round the count.

#include <glm/vec2.hpp>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
namespace ui {
class RectTransform;
}
} // namespace sp

namespace scenes {

class KillCounter final : public sp::ComponentOf<KillCounter> {
public:
  static constexpr const char* kTypeName = "KillCounter";
  static void Reflect(sp::TypeBuilder<KillCounter>& t);

  int Level = 0;                           // the level index whose kill target is shown
  sp::Handle<sp::GameObject> Clock;        // the clock sharing the plate, while it lasts
  sp::Handle<sp::ui::RectTransform> Plate; // the plate under the clock and the count
  glm::vec2 alonePlateAt{210, -40};        // the plate's place and size round the count alone
  glm::vec2 alonePlateSize{240, 56};

  void LateUpdate() override;

private:
  int shownKills_ = -1, shownTarget_ = -1; // what the text says now (no text rebuilt per frame)
  bool alone_ = false;                     // the plate holds the count alone
};

} // namespace scenes
