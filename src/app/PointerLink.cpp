#include "app/PointerLink.hpp"

#include <cstdint>
#include <glm/vec2.hpp>

#include "input/InputSystem.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// Finger ids beyond an int's range fold into it; the mouse keeps the UI's own id.
constexpr std::int64_t kFingerIdMask = 0x3fffffff;

int UiPointerId(std::int64_t id) {
  if (id == sp::kMousePointerId) return sp::ui::UiSystem::kMousePointer;
  return static_cast<int>(id & kFingerIdMask);
}
} // namespace

void LinkPointersToUi(sp::InputSystem& input, sp::ui::UiSystem& ui) {
  input.SetPointerSink([ui = &ui](const sp::PointerEvent& e) {
    const glm::vec2 p{e.x, e.y};
    const int id = UiPointerId(e.pointerId);
    switch (e.phase) {
      case sp::PointerPhase::Down:
        ui->PointerDown(id, p);
        break;
      case sp::PointerPhase::Move:
        ui->PointerMove(id, p);
        break;
      case sp::PointerPhase::Up:
        ui->PointerUp(id, p);
        break;
    }
  });
}

} // namespace app
