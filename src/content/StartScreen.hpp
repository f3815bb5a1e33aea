#pragma once
// The menu scene's first screen until the full main menu arrives: Play goes into the
// gameplay scene, Exit closes the game.

#include "core/Component.hpp"

namespace content {

class StartScreen final : public sp::ComponentOf<StartScreen> {
public:
  static constexpr const char* kTypeName = "StartScreen";
  static void Reflect(sp::TypeBuilder<StartScreen>& t);

  // Load the gameplay scene.
  void Play_Btn();
  // Close the game.
  void Exit_Btn();
};

} // namespace content
