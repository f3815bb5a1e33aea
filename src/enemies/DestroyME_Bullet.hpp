#pragma once
// Removes a short-lived effect (a spark, a puff of blood) shortly after it appears.

#include "core/Component.hpp"

namespace enemies {

class DestroyME_Bullet final : public sp::ComponentOf<DestroyME_Bullet> {
public:
  static constexpr const char* kTypeName = "DestroyME_Bullet";
  static void Reflect(sp::TypeBuilder<DestroyME_Bullet>& t);

  static constexpr double kLifetime = 0.2;   // seconds of scaled time

  // Sets the removal.
  void Start() override;
};

} // namespace enemies
