#pragma once
// The kill counter of the in-level display: "KILLS 3 / 6", the kills so far against the
// level's kill target, as the wave manager counts them.

#include "core/Component.hpp"

namespace scenes {

class KillCounter final : public sp::ComponentOf<KillCounter> {
public:
  static constexpr const char* kTypeName = "KillCounter";
  static void Reflect(sp::TypeBuilder<KillCounter>& t);

  int Level = 0; // the level index whose kill target is shown

  void LateUpdate() override;

private:
  int shownKills_ = -1, shownTarget_ = -1; // what the text says now (no text rebuilt per frame)
};

} // namespace scenes
