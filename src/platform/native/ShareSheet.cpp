/*
 * Shows one share request at a time as a modal sheet with copy, mail and close buttons. The share
 * method records the request and makes it the open one; CopyToClipboard and OpenMailDraft hand it
 * to the device services and then call Close. These only change open_, and SyncDrawing, run on
 * render and on scene load, makes the drawn sheet follow. The opened_ count numbers the requests,
 * so texts are rewritten when a new one arrives.
 */
#include "native/ShareSheet.hpp"

#include <algorithm>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "native/DeviceServices.hpp"
#include "native/OverlayCanvas.hpp"
#include "ui/Text.hpp"

namespace sp::native {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kSheetSize{760.0f, 340.0f};
constexpr glm::vec2 kActionSize{210.0f, 70.0f};

DeviceServices* Device() {
  auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->System<DeviceServices>() : nullptr;
}

void SetText(sp::GameObject& root, const char* path, const std::string& text) {
  if (auto* t = root.transform().Find(path))
    if (auto* label = t->gameObject().GetComponent<sp::ui::Text>()) label->text = text;
}
} // namespace

ShareSheet::ShareSheet(bool headless) : headless_(headless) {}

void ShareSheet::share(const std::string& headline, const std::string& subject, const std::string& text) {
  sp::Log("share: '{}' / '{}'", headline, subject);
  ShareRequest request{headline, subject, text};
  history_.push_back(request);
  if (history_.size() > kHistoryLength) history_.pop_front();
  if (headless_) return;
  // A newer request replaces an open one rather than queueing; raising opened_ is what makes
  // SyncDrawing rewrite a sheet that is already up.
  open_ = std::move(request);
  ++opened_;
}

std::vector<ShareRequest> ShareSheet::Last(std::size_t n) const {
  const std::size_t count = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(count), history_.end()};
}

std::string ShareSheet::Message(const ShareRequest& request) { return request.subject + request.text; }

std::string ShareSheet::MailLink(const ShareRequest& request) {
  // Both parts are URL-encoded, since a raw ampersand in the subject would end that field early.
  return "mailto:?subject=" + DeviceServices::UrlEncode(request.subject) +
         "&body=" + DeviceServices::UrlEncode(request.text);
}

void ShareSheet::CopyToClipboard() {
  // Falls back to the latest recorded request when none is open, as in headless runs, where open_
  // is never set. The pointer may point into open_, so Close, which destroys that value, has to
  // come last.
  const ShareRequest* request = open_ ? &*open_ : (history_.empty() ? nullptr : &history_.back());
  if (!request) return;
  if (auto* device = Device()) device->SetClipboardText(Message(*request));
  Close();
}

void ShareSheet::OpenMailDraft() {
  // Same choice of request as in CopyToClipboard; the sheet closes even when there are no device
  // services.
  const ShareRequest* request = open_ ? &*open_ : (history_.empty() ? nullptr : &history_.back());
  if (!request) return;
  if (auto* device = Device()) device->OpenUrl(MailLink(*request));
  else sp::LogWarning("share: no device services to open the mail draft");
  Close();
}

// Drops only the request; the sheet's objects stay and are hidden by the next sync, not in the
// middle of a button's own callback.
void ShareSheet::Close() { open_.reset(); }

void ShareSheet::SceneLoaded(sp::Scene&) { SyncDrawing(); }

void ShareSheet::Render() { SyncDrawing(); }

void ShareSheet::SyncDrawing() {
  auto* engine = sp::Engine::CurrentOrNull();
  if (!engine) return;
  sp::Scene& scene = engine->scene();
  const bool up = open_.has_value();
  sp::GameObject* root = sheet_.Get();
  if (!root || root->IsDestroying()) {
    if (!up) return;
    root = &OverlayCanvas::ModalRoot(scene, kSheetObject, OverlayCanvas::kSheetOrder);
    sheet_.Reset(root);
    sp::GameObject& sheet =
        OverlayCanvas::Panel(scene, "Sheet", *root, kCentre, kSheetSize, {0, 0}, OverlayCanvas::kSheet);
    OverlayCanvas::Label(scene, "Headline", sheet, "", 34, {0.5f, 1.0f}, {kSheetSize.x - 60, 56}, {0, -45},
                         OverlayCanvas::kInk, true, sp::ui::TextAnchor::MiddleLeft);
    OverlayCanvas::Label(scene, "Subject", sheet, "", 28, {0.5f, 1.0f}, {kSheetSize.x - 60, 44}, {0, -110},
                         OverlayCanvas::kInk, true, sp::ui::TextAnchor::MiddleLeft);
    OverlayCanvas::Label(scene, "Text", sheet, "", 24, {0.5f, 1.0f}, {kSheetSize.x - 60, 70}, {0, -175},
                         OverlayCanvas::kMutedInk, false, sp::ui::TextAnchor::UpperLeft);
    // The three buttons are placed 230 apart and are 210 wide, which leaves gaps of 20.
    OverlayCanvas::Button(scene, "Copy", sheet, "Copy text", {0.5f, 0.0f}, kActionSize, {-230, 65},
                          OverlayCanvas::kAction, OverlayCanvas::kOnAction, [this] { CopyToClipboard(); });
    OverlayCanvas::Button(scene, "Email", sheet, "Email", {0.5f, 0.0f}, kActionSize, {0, 65}, OverlayCanvas::kAction,
                          OverlayCanvas::kOnAction, [this] { OpenMailDraft(); });
    OverlayCanvas::Button(scene, "Close", sheet, "Close", {0.5f, 0.0f}, kActionSize, {230, 65}, OverlayCanvas::kQuiet,
                          OverlayCanvas::kInk, [this] { Close(); });
    // New labels are empty, so clear the mark to have the texts filled in below, even for a
    // request drawn before.
    drawnFor_.reset();
  }
  if (up && drawnFor_ != opened_) {
    SetText(*root, "Sheet/Headline", open_->headline);
    SetText(*root, "Sheet/Subject", open_->subject);
    SetText(*root, "Sheet/Text", open_->text);
    drawnFor_ = opened_;
  }
  if (root->activeSelf() != up) root->SetActive(up);
}

} // namespace sp::native
