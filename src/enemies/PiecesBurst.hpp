#pragma once
// The burst that throws a wreck's loose pieces apart: it sits on an effect that the death
// shows (a tank's wreck, a helicopter's fire), and a moment later, once the pieces are free
// of the drag that holds them, pushes each of them away from its centre.

#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class PiecesBurst final : public sp::ComponentOf<PiecesBurst> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PiecesBurst";
  // The pieces, the push settings and the burst, for the console.
  static void Reflect(sp::TypeBuilder<PiecesBurst>& t);

  std::vector<sp::Handle<sp::GameObject>> Pieces; // the loose pieces to throw
  float Delay = 0.25f;                            // seconds after the effect appears
  float Strength = 9.0f;                          // velocity change at the centre, units per second
  float Radius = 8.0f;                            // the push fades to nothing this far out
  float Upwards = 1.5f;                           // lift of the push point below the centre

  // Starts the burst.
  void Start() override;
  // The push, after the delay.
  sp::Routine Burst();
};

} // namespace enemies
