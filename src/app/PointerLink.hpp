#pragma once
// Pointer and touch events from the input layer delivered to the UI, in one place for the
// window's render link and the headless bot.

namespace sp {
class InputSystem;
namespace ui {
class UiSystem;
}
} // namespace sp

namespace app {

// Routes the input system's pointer events to the UI: the mouse as the UI's mouse pointer,
// fingers folded into the UI's int ids. The UI must outlive the link.
void LinkPointersToUi(sp::InputSystem& input, sp::ui::UiSystem& ui);

} // namespace app
