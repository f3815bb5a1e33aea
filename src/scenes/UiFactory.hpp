#pragma once
// Building blocks for the screens of both scenes: canvases, panels, texts and buttons laid
// out on the 1280x720 reference canvas.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "core/MessageName.hpp"
#include "ui/TextLayout.hpp"

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace scenes {

class UiFactory {
public:
  // A root canvas covering the window that keeps the whole 1280x720 reference on screen.
  static sp::GameObject& Canvas(sp::Scene& scene, std::string name, int sortOrder = 0);
  // A rectangle anchored at a point of its parent (0..1 each way, y up), with a size.
  static sp::GameObject& Panel(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 offset = {0, 0}, glm::vec4 color = {0, 0, 0, 0});
  // A panel stretched over its whole parent.
  static sp::GameObject& Cover(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec4 color);
  // A text in a rectangle.
  static sp::GameObject& Label(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string text,
                               float fontSize, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0},
                               sp::ui::TextAnchor alignment = sp::ui::TextAnchor::MiddleCenter,
                               glm::vec4 color = {1, 1, 1, 1}, bool bold = false);
  // A button with a caption; a click calls `operation` on the components of `target`.
  static sp::GameObject& Button(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string caption,
                                sp::GameObject& target, const sp::Message<>& operation, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 offset = {0, 0});
  // The same with no operation bound: the caller binds what a click does.
  static sp::GameObject& Button(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string caption,
                                glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0});
};

} // namespace scenes
