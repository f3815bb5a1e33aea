#pragma once
// The UI subsystem: keeps the root canvases, the screen size, the glyph atlas and the pointer
// state. Pointer events queue up from the window (or tests) and are routed in Input(), before
// Update: a press goes to the topmost raycast target under the pointer and from there to the
// nearest button or scroll view above it. BuildDrawList lays everything out for the renderer.

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"
#include "ui/FontAtlas.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/Rect.hpp"
#include "ui/UiDrawList.hpp"
#include "ui/UiTree.hpp"

namespace sp {
class Engine;
class GameObject;
} // namespace sp

namespace sp::ui {

class Button;
class Canvas;
class ScrollRect;

// The font files of the UI.
struct UiFonts {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class UiSystem final : public EngineSystem {
public:
  // The mouse's pointer id; touches use 0 and up.
  static constexpr int kMousePointer = -1;
  // The pointer id of console presses, apart from every real pointer.
  static constexpr int kPressPointer = -1000;
  // Window pixels a pressed pointer must travel before a drag begins (and the click is off).
  static constexpr float kDragThreshold = 10.0f;
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  explicit UiSystem(UiFonts fonts = {});
  ~UiSystem() override;

  // --- Screen ---
  // The window's drawable size in pixels (sizes below 1 are taken as 1).
  void SetScreenSize(int width, int height);
  [[nodiscard]] glm::vec2 ScreenSize() const { return screen_; }
  // The UI screen size of an engine: its UI system's, or the default without one.
  [[nodiscard]] static glm::vec2 ScreenSizeOf(const Engine& engine);

  // --- Pointer input (window pixels, y down); routed in the next Input() ---
  void PointerDown(int pointerId, glm::vec2 position);
  void PointerMove(int pointerId, glm::vec2 position);
  void PointerUp(int pointerId, glm::vec2 position);

  // --- Queries ---
  // The topmost raycast target under a window point, or null.
  [[nodiscard]] GameObject* Raycast(glm::vec2 position);
  // An object's rectangle in window pixels as laid out now.
  [[nodiscard]] Rect ScreenRectOf(const GameObject& object) const;
  // Whether some pointer is over the button / holds it pressed while over it.
  [[nodiscard]] bool IsHovered(const Button& button) const;
  [[nodiscard]] bool IsPressed(const Button& button) const;
  // Root canvases that draw, in drawing order.
  [[nodiscard]] std::vector<Canvas*> RootCanvases();

  // Click the button on an object as a pointer would: a down and an up at the centre of its
  // rectangle, routed like real input. Answers false with the reason when the object is
  // inactive, has no button, is not interactable, or the centre is covered by something else.
  bool Press(GameObject& object, std::string& error);

  // Lay out and tint everything and write the draw list (cleared first).
  void BuildDrawList(UiDrawList& list);
  [[nodiscard]] FontAtlas& atlas() { return *atlas_; }

  // --- Called by canvases as they are enabled and disabled ---
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);

  void Input() override;
  void SceneUnloading(Scene& scene) override;

private:
  enum class EventKind { Down, Move, Up };
  struct QueuedEvent {
    EventKind kind;
    int pointerId;
    glm::vec2 position;
  };
  // What one pointer is doing.
  struct PointerState {
    bool down = false;
    bool dragging = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    Handle<Button> hovered;
    Handle<Button> pressed; // the button that went down under it, while interactable
    Handle<ScrollRect> dragTarget;
  };

  void Dispatch(const QueuedEvent& e);
  void HandleDown(int id, glm::vec2 position);
  void HandleMove(int id, glm::vec2 position);
  // Answers whether a button was clicked.
  bool HandleUp(int id, glm::vec2 position);
  [[nodiscard]] PointerEvent MakeEvent(int id, const PointerState& s, glm::vec2 position, glm::vec2 delta) const;
  // The nearest enabled button / scroll view at or above a hit object.
  [[nodiscard]] static Button* ButtonFor(GameObject* hit);
  [[nodiscard]] static ScrollRect* ScrollRectFor(GameObject* hit);

  glm::vec2 screen_{kDefaultWidth, kDefaultHeight};
  std::unique_ptr<FontAtlas> atlas_;
  std::vector<Handle<Canvas>> canvases_;
  UiTree tree_; // scratch of one pass
  std::vector<QueuedEvent> queue_;
  std::map<int, PointerState> pointers_;
};

} // namespace sp::ui
