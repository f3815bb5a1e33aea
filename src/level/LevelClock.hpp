#pragma once
// The running time of the level on its text, minutes and seconds of game time. The level
// manager removes the clock's object at the first kill.

#include "core/Component.hpp"

namespace level {

class LevelClock final : public sp::ComponentOf<LevelClock> {
public:
  static constexpr const char* kTypeName = "LevelClock";
  static void Reflect(sp::TypeBuilder<LevelClock>& t);

  double Elapsed = 0;   // seconds of scaled time since the level started

  void Update() override;
};

} // namespace level
