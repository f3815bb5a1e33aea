#pragma once
// The device's native message box: a title, a text and an OK button, drawn as a modal dialog
// over everything in the window; nothing beneath it can be clicked until OK. Boxes shown
// while one is up wait their turn. Every box is recorded (for the console) and logged;
// headless runs only record, since nobody is there to press OK.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace sp::native {

// One message box as it was asked for.
struct PopupRecord {
  std::string title;
  std::string text;
};

class NativePopup final : public sp::EngineSystem {
public:
  // Boxes the record keeps; older ones fall out.
  static constexpr std::size_t kHistoryLength = 256;
  // Boxes that may wait behind the one on screen; more are recorded but not drawn.
  static constexpr std::size_t kMaxWaiting = 16;
  // The persistent object that carries the dialog.
  static constexpr const char* kDialogObject = "NativePopup";

  explicit NativePopup(bool headless);

  // Show a message box.
  void Show(std::string title, std::string text);
  // The last n boxes asked for, oldest first.
  [[nodiscard]] std::vector<PopupRecord> Last(std::size_t n) const;
  // Every box asked for since the service began.
  [[nodiscard]] std::uint64_t ShownCount() const { return shownCount_; }
  // Whether a dialog is on screen (never headless).
  [[nodiscard]] bool DialogUp() const { return !waiting_.empty(); }
  // The box on screen; only while DialogUp().
  [[nodiscard]] const PopupRecord& Current() const { return waiting_.front(); }
  // Close the box on screen, as OK does; the next waiting one comes up.
  void Dismiss();

  // Keep the drawn dialog matching the state (it survives scene loads).
  void SceneLoaded(sp::Scene& scene) override;
  void Render() override;

private:
  void SyncDrawing();

  bool headless_;
  std::deque<PopupRecord> history_;
  std::deque<PopupRecord> waiting_;
  std::uint64_t shownCount_ = 0;
  sp::Handle<sp::GameObject> dialog_;
  std::uint64_t dismissed_ = 0;           // boxes closed so far; names the one on screen
  std::optional<std::uint64_t> drawnFor_; // the box whose texts the dialog shows
};

} // namespace sp::native
