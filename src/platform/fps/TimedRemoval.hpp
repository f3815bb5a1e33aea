#pragma once
// Removes a template's copy a fixed time after it appears (effects, spent shells, bodies).

#include "core/Component.hpp"

namespace sp::fps {

class TimedRemoval final : public sp::ComponentOf<TimedRemoval> {
public:
  static constexpr const char* kTypeName = "TimedRemoval";
  static void Reflect(sp::TypeBuilder<TimedRemoval>& t);

  double After = 2.0; // seconds of game time

  void Start() override;
};

} // namespace sp::fps
