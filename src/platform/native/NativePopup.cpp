/*
 * Queues message boxes and mirrors the front of the queue into one dialog that is built when first
 * needed. Show only changes state; SyncDrawing, run on render and on scene load, builds, fills,
 * shows or hides the objects to match. The OK button calls Dismiss, which pops the front box, and
 * the next sync draws its successor. The dismissed_ count identifies the box on screen, so texts
 * are rewritten only when it differs from drawnFor_.
 */
#include "native/NativePopup.hpp"

#include <algorithm>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "native/OverlayCanvas.hpp"
#include "ui/Text.hpp"

namespace sp::native {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kDialogSize{620.0f, 300.0f};
constexpr glm::vec2 kOkSize{180.0f, 64.0f};
constexpr float kTitleSize = 36.0f;
constexpr float kTextSize = 26.0f;
} // namespace

NativePopup::NativePopup(bool headless) : headless_(headless) {}

void NativePopup::Show(std::string title, std::string text) {
  sp::Log("popup: {} / {}", title, text);
  PopupRecord record{std::move(title), std::move(text)};
  ++shownCount_;
  history_.push_back(record);
  if (history_.size() > kHistoryLength) history_.pop_front();
  if (headless_) return;
  // The front entry is the box on screen, so the queue holds up to 17: one drawn and 16 behind it.
  // The test comes after the history push, so a box dropped here is still recorded and counted.
  if (waiting_.size() > kMaxWaiting) {
    sp::LogWarning("popup: {} boxes are already waiting; '{}' is not drawn", waiting_.size(), record.title);
    return;
  }
  waiting_.push_back(std::move(record));
}

std::vector<PopupRecord> NativePopup::Last(std::size_t n) const {
  // Clamping keeps the start iterator inside the deque: asking for 10 of 3 records gives all 3.
  const std::size_t count = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(count), history_.end()};
}

void NativePopup::Dismiss() {
  if (waiting_.empty()) return;
  waiting_.pop_front();
  ++dismissed_;
}

void NativePopup::SceneLoaded(sp::Scene&) { SyncDrawing(); }

void NativePopup::Render() { SyncDrawing(); }

void NativePopup::SyncDrawing() {
  auto* engine = sp::Engine::CurrentOrNull();
  if (!engine) return;
  sp::Scene& scene = engine->scene();
  const bool up = DialogUp();
  sp::GameObject* root = dialog_.Get();
  if (!root || root->IsDestroying()) {
    if (!up) return;
    root = &OverlayCanvas::ModalRoot(scene, kDialogObject, OverlayCanvas::kMessageBoxOrder);
    dialog_.Reset(root);
    sp::GameObject& box =
        OverlayCanvas::Panel(scene, "Dialog", *root, kCentre, kDialogSize, {0, 0}, OverlayCanvas::kSheet);
    OverlayCanvas::Label(scene, "Title", box, "", kTitleSize, {0.5f, 1.0f}, {kDialogSize.x - 60, 56}, {0, -50},
                         OverlayCanvas::kInk, true, sp::ui::TextAnchor::MiddleLeft);
    OverlayCanvas::Label(scene, "Text", box, "", kTextSize, kCentre, {kDialogSize.x - 60, 110}, {0, 5},
                         OverlayCanvas::kMutedInk, false, sp::ui::TextAnchor::UpperLeft);
    OverlayCanvas::Button(scene, "OK", box, "OK", {1.0f, 0.0f}, kOkSize, {-kOkSize.x / 2 - 24, kOkSize.y / 2 + 22},
                          OverlayCanvas::kAction, OverlayCanvas::kOnAction, [this] { Dismiss(); });
    // A rebuilt dialog starts with empty labels, so forget what was drawn to force the texts in
    // below.
    drawnFor_.reset();
  }
  if (up && drawnFor_ != dismissed_) {
    if (auto* title = root->transform().Find("Dialog/Title"))
      title->gameObject().GetComponent<sp::ui::Text>()->text = Current().title;
    if (auto* text = root->transform().Find("Dialog/Text"))
      text->gameObject().GetComponent<sp::ui::Text>()->text = Current().text;
    drawnFor_ = dismissed_;
  }
  if (root->activeSelf() != up) root->SetActive(up);
}

} // namespace sp::native
