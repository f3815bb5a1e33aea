#pragma once
// A clickable UI element. A click (pointer down and up on the same button while it is
// interactable) calls each handler in order: named operations on target objects, delivered
// like messages to every component of the target that declares them, then C++ callbacks.
// The target graphic (its own graphic unless set) is tinted to show the button's state.

#include <functional>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Component.hpp"
#include "core/GameObject.hpp"
#include "core/MessageName.hpp"

namespace sp::ui {

class Graphic;

// One click handler bound by name.
struct ClickHandler {
  Handle<GameObject> target;
  std::string operation;
  std::optional<Value> argument; // passed to the operation when it takes one
  static void Reflect(RecordBuilder<ClickHandler>& r) {
    r.Field("target", &ClickHandler::target).Field("operation", &ClickHandler::operation);
  }
};

// The tints of the four button states (multiplied into the target graphic's colour).
struct ButtonColors {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// What a button shows.
enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button final : public ComponentOf<Button> {
public:
  static constexpr const char* kTypeName = "Button";
  static void Reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  ButtonColors colors;
  // The graphic tinted by state; none means the first graphic on this object.
  Handle<Component> targetGraphic;
  std::vector<ClickHandler> onClick;

  // Bind a named operation of a target object to the click.
  void AddHandler(GameObject& target, std::string operation, std::optional<Value> argument = std::nullopt);
  // The same under a declared message name, so a misspelt operation fails to compile.
  void AddHandler(GameObject& target, const Message<>& operation) { AddHandler(target, std::string(operation.name)); }
  template <class A>
  requires(!std::is_void_v<A>) void AddHandler(GameObject& target, const Message<A>& operation,
                                               const std::type_identity_t<A>& argument) {
    AddHandler(target, std::string(operation.name), Value(argument));
  }
  // Bind a C++ callback to the click (engine code).
  void AddListener(std::function<void()> callback);
  // Drop the C++ callbacks (the named handlers stay).
  void RemoveAllListeners() { listeners_.clear(); }

  // Enabled, its own flag set, and no canvas group above it stops interaction.
  [[nodiscard]] bool IsInteractable() const;
  // Run the click's handlers now (the UI calls this once a click lands).
  void Click();
  // The state to show, given whether the canvas groups above allow interaction.
  [[nodiscard]] ButtonState State(bool groupsAllow) const;
  // Tint the target graphic for the current state.
  void ApplyTint(bool groupsAllow);
  // The graphic tinted by state, or null.
  [[nodiscard]] Graphic* TargetGraphic() const;

  void OnDisable() override;

private:
  std::vector<std::function<void()>> listeners_;
};

} // namespace sp::ui
