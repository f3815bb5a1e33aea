#pragma once
// Flattens the UI trees into drawing order for one pass: root canvases by sort order, each
// tree depth first with a parent before its children and siblings in order, so a later node
// lies on top. Each node carries its laid-out rectangle, the combined canvas-group state and
// its graphics and buttons. Inactive and dying objects are left out with their subtrees.

#include <cstdint>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "ui/Rect.hpp"

namespace sp {
class Component;
class GameObject;
class TypeInfo;
} // namespace sp

namespace sp::ui {

class Button;
class Canvas;
class Graphic;

// A graphic or a button of a node, in the object's component order.
struct UiItem {
  Component* component = nullptr;
  Graphic* graphic = nullptr; // set for graphics
  Button* button = nullptr;   // set for buttons
};

// One object of a UI tree as one pass sees it; pointers are valid only during that pass.
struct UiNode {
  GameObject* object = nullptr;
  Rect screen;                                // window pixels, y down
  float scale = 1;                            // window pixels per canvas unit of its canvas
  float alpha = 1;                            // product of the canvas groups' alphas
  bool interactable = true;                   // every canvas group allows interaction
  bool blocksRaycasts = true;                 // every canvas group lets pointers see it
  std::uint32_t firstItem = 0, itemCount = 0; // its range of UiTree::items()
};

class UiTree {
public:
  // Rebuild the nodes of the given root canvases (already in drawing order) for a screen size.
  void Collect(const std::vector<Canvas*>& roots, glm::vec2 screen);
  [[nodiscard]] const std::vector<UiNode>& nodes() const { return nodes_; }
  [[nodiscard]] const std::vector<UiItem>& items() const { return items_; }

private:
  // What a component type means to the UI, worked out once per type.
  struct Roles {
    bool rect = false, group = false, graphic = false, button = false;
    // How to reach the Graphic base without a cross cast for the engine's own graphics.
    enum class GraphicKind { Other, Image, Text } graphicKind = GraphicKind::Other;
  };
  const Roles& RolesOf(const Component& c);
  void Visit(GameObject& o, const Rect& parentLayout, const Rect* ownLayout, UiNode state, float screenHeight);

  // A handful of types meet the UI: a short list beats hashing.
  std::vector<std::pair<const TypeInfo*, Roles>> roles_;
  std::vector<UiNode> nodes_;
  std::vector<UiItem> items_;
};

} // namespace sp::ui
