#pragma once
// The running time of the level on its text, minutes and seconds of game time. The level
// manager removes the clock's object at the first kill.

#include "core/Component.hpp"

namespace level {

class LevelClock final : public sp::ComponentOf<LevelClock> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "LevelClock";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<LevelClock>& t);

  double Elapsed = 0; // seconds of scaled time since the level started

  // Adds the frame's time and writes "mm:ss" to this object's text when the second changes.
  void Update() override;
};

} // namespace level
