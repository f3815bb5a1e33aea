#pragma once
// The pieces the simulated device services draw with: a canvas of their own above the game's
// (kept across scene loads), panels, captions and buttons. Sort orders keep the device's own
// layers apart: sheets over ads, message boxes over everything.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "ui/TextLayout.hpp"

namespace sp {
class GameObject;
class Scene;
namespace ui {
class Text;
}
} // namespace sp

namespace sp::native {

class OverlayCanvas {
public:
  // Layers above every canvas the game builds (and above the ad service's at 30000-30001).
  static constexpr int kSheetOrder = 30010;
  static constexpr int kMessageBoxOrder = 30020;
  // The device's look: a dimmed backdrop, light sheets, dark text, a strong action colour.
  static constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
  static constexpr glm::vec4 kSheet{0.96f, 0.96f, 0.97f, 1.0f};
  static constexpr glm::vec4 kInk{0.10f, 0.11f, 0.13f, 1.0f};
  static constexpr glm::vec4 kMutedInk{0.36f, 0.38f, 0.42f, 1.0f};
  static constexpr glm::vec4 kAction{0.09f, 0.45f, 0.29f, 1.0f};
  static constexpr glm::vec4 kQuiet{0.84f, 0.85f, 0.87f, 1.0f};
  static constexpr glm::vec4 kOnAction{1.0f, 1.0f, 1.0f, 1.0f};

  // A persistent root canvas at the sort order, with a full-screen backdrop that takes every
  // pointer so nothing of the game beneath can be clicked while it is up (a modal layer).
  static sp::GameObject& ModalRoot(sp::Scene& scene, const char* name, int sortOrder);
  // A rectangle of colour anchored at a point of its parent.
  static sp::GameObject& Panel(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 offset, glm::vec4 color);
  // A text that takes no pointers.
  static sp::ui::Text& Label(sp::Scene& scene, const char* name, sp::GameObject& parent, std::string text, float size,
                             glm::vec2 anchor, glm::vec2 box, glm::vec2 offset, glm::vec4 color, bool bold = false,
                             sp::ui::TextAnchor align = sp::ui::TextAnchor::MiddleCenter);
  // A button with a centred caption that calls `onClick`.
  static sp::GameObject& Button(sp::Scene& scene, const char* name, sp::GameObject& parent, std::string caption,
                                glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, glm::vec4 color, glm::vec4 ink,
                                std::function<void()> onClick);
};

} // namespace sp::native
