#pragma once
// Removes a short-lived effect (a spark, a puff of blood) shortly after it appears.

#include "core/Component.hpp"

namespace enemies {

class DestroyME_Bullet final : public sp::ComponentOf<DestroyME_Bullet> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "DestroyME_Bullet";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<DestroyME_Bullet>& t);

  static constexpr double kLifetime = 0.2; // seconds of scaled time

  // Sets the removal.
  void Start() override;
};

} // namespace enemies
