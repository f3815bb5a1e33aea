#pragma once
// The settings screen's layout, shared by the menu (beside its music and sound switches) and
// the pause screen of a level.

#include <glm/vec2.hpp>

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace frontend {
class SettingsScreen;
}

namespace scenes {

// How the screen is placed and what it carries.
struct SettingsScreenLayout {
  glm::vec2 size{900, 610};  // the panel, in reference pixels; rows close up to fit it
  glm::vec2 offset{0, 25};   // from the parent's centre (clear of a bottom banner)
  bool soundSwitches = true; // rows for Music and Sound (the menu has its own switches)
  bool shade = false;        // a dimmed cover over the whole window behind the panel (over a level)
};

// Build the screen under `parent`; the caller sets ReturnTo or BackTarget and whether it starts shown.
frontend::SettingsScreen& BuildSettingsScreen(sp::Scene& scene, sp::GameObject& parent,
                                              const SettingsScreenLayout& layout);

} // namespace scenes
