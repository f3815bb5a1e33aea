// What the simulated service puts on screen: a full-screen overlay with a close button and
// the current banner, each on a canvas of its own above the game's and kept across scene
// loads. They are built on first need, in the render step, and switched on and off from then.

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdMediation.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace sp::ads {

namespace {
// Above every canvas the game builds (they stay well under these).
constexpr int kBannerSortOrder = 30000;
constexpr int kOverlaySortOrder = 30001;
// Canvas units of the reference resolution.
constexpr float kSmartHeight = 50.0f;
constexpr glm::vec2 kRectangleSize{300.0f, 250.0f};
constexpr glm::vec2 kCloseSize{64.0f, 64.0f};
constexpr glm::vec4 kOverlayColor{0.05f, 0.06f, 0.08f, 0.96f};
constexpr glm::vec4 kBannerColor{0.10f, 0.12f, 0.08f, 0.96f};
constexpr glm::vec4 kBannerRimColor{0.86f, 0.50f, 0.12f, 1.0f};
constexpr float kBannerRim = 3.0f;
constexpr glm::vec4 kCloseColor{0.75f, 0.15f, 0.12f, 1.0f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBannerTextColor{0.96f, 0.92f, 0.80f, 1.0f};

sp::GameObject& Child(sp::Scene& scene, const char* name, sp::GameObject& parent) {
  sp::GameObject& o = scene.CreateObject(name, &parent.transform());
  o.AddComponent<sp::ui::RectTransform>();
  return o;
}

void Caption(sp::Scene& scene, sp::GameObject& parent, std::string text, float size, glm::vec4 color) {
  sp::GameObject& o = Child(scene, "Text", parent);
  o.GetComponent<sp::ui::RectTransform>()->StretchToParent();
  auto& t = o.AddComponent<sp::ui::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = sp::ui::TextAnchor::MiddleCenter;
  t.color = color;
  t.raycastTarget = false;
}

sp::GameObject& RootCanvas(sp::Scene& scene, const char* name, int sortOrder) {
  sp::GameObject& o = scene.CreateObject(name);
  o.AddComponent<sp::ui::RectTransform>();
  auto& canvas = o.AddComponent<sp::ui::Canvas>();
  canvas.sortOrder = sortOrder;
  // The whole reference stays on screen, so a strip of 50 units is 50 units of every layout.
  canvas.expand = true;
  scene.DontDestroyOnLoad(o);
  return o;
}

const char* OverlayCaption(bool interstitial, bool rewarded) {
  if (interstitial) return "Advertisement";
  return rewarded ? "Video advertisement" : "Offers";
}
} // namespace

void AdMediation::SceneLoaded(sp::Scene&) { SyncDrawing(); }

void AdMediation::Render() { SyncDrawing(); }

void AdMediation::SyncDrawing() {
  auto* engine = sp::Engine::CurrentOrNull();
  if (!engine) return;
  sp::Scene& scene = engine->scene();
  DrawOverlay(scene);
  DrawBanner(scene);
}

void AdMediation::DrawOverlay(sp::Scene& scene) {
  const bool up = OverlayUp();
  sp::GameObject* root = overlayObject_.Get();
  if (!root || root->IsDestroying()) {
    if (!up) return;
    root = &RootCanvas(scene, kOverlayObject, kOverlaySortOrder);
    overlayObject_.Reset(root);
    // A click anywhere on the ad closes it, as the close button does.
    sp::GameObject& ad = Child(scene, "Ad", *root);
    ad.GetComponent<sp::ui::RectTransform>()->StretchToParent();
    ad.AddComponent<sp::ui::Image>().color = kOverlayColor;
    auto& adButton = ad.AddComponent<sp::ui::Button>();
    adButton.AddListener([this] { CloseOverlay(); });
    Caption(scene, ad, "Advertisement", 64.0f, kTextColor);
    sp::GameObject& close = Child(scene, "Close", *root);
    close.GetComponent<sp::ui::RectTransform>()->AnchorAt({1.0f, 1.0f}, kCloseSize, {-kCloseSize.x, -kCloseSize.y});
    close.AddComponent<sp::ui::Image>().color = kCloseColor;
    auto& closeButton = close.AddComponent<sp::ui::Button>();
    closeButton.AddListener([this] { CloseOverlay(); });
    Caption(scene, close, "X", 40.0f, kTextColor);
  }
  if (up) {
    // The seconds left, so the player sees the ad will end (a click or Escape ends it now).
    const int left = std::max(1, static_cast<int>(std::ceil(overlayUntil_ - RealTime())));
    if (auto* ad = root->transform().GetChild(0))
      if (auto* text = ad->gameObject().GetComponentInChildren<sp::ui::Text>(true))
        text->text =
            std::string(OverlayCaption(overlay_ == Overlay::Interstitial, overlay_ == Overlay::RewardedVideo)) + "\n" +
            std::to_string(left) + "\nClick or press Escape to close";
  }
  if (root->activeSelf() != up) root->SetActive(up);
}

void AdMediation::DrawBanner(sp::Scene& scene) {
  const bool shown = BannerVisible();
  sp::GameObject* root = bannerObject_.Get();
  if (!root || root->IsDestroying()) {
    if (!shown) return;
    root = &RootCanvas(scene, kBannerObject, kBannerSortOrder);
    bannerObject_.Reset(root);
    sp::GameObject& strip = Child(scene, "Strip", *root);
    strip.AddComponent<sp::ui::Image>().color = kBannerColor;
    sp::GameObject& rim = Child(scene, "Rim", strip);
    auto* rimRect = rim.GetComponent<sp::ui::RectTransform>();
    rimRect->anchorMin = {0.0f, 1.0f};
    rimRect->anchorMax = {1.0f, 1.0f};
    rimRect->pivot = {0.5f, 1.0f};
    rimRect->sizeDelta = {0.0f, kBannerRim};
    auto& rimImage = rim.AddComponent<sp::ui::Image>();
    rimImage.color = kBannerRimColor;
    rimImage.raycastTarget = false;
    Caption(scene, strip, "Ad", 22.0f, kBannerTextColor);
    drawnBanner_ = false;
  }
  if (shown &&
      (!drawnBanner_ || drawnBannerState_.size != banner_.size || drawnBannerState_.position != banner_.position)) {
    if (auto* strip = root->transform().GetChild(0)) {
      // Every banner is drawn in the bottom strip that the game's screens keep free, whatever
      // edge was asked for (the request itself is recorded as made): a smart banner across
      // the whole width, a rectangle as a block of its width in the middle of the strip.
      auto* rect = strip->gameObject().GetComponent<sp::ui::RectTransform>();
      if (banner_.size == BannerSize::Smart) {
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 0.0f};
        rect->sizeDelta = {0.0f, kSmartHeight};
      } else {
        rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
        rect->sizeDelta = {kRectangleSize.x, kSmartHeight};
      }
      rect->pivot = {0.5f, 0.0f};
      rect->anchoredPosition = {0.0f, 0.0f};
      if (auto* text = strip->gameObject().GetComponentInChildren<sp::ui::Text>(true)) {
        text->text = houseAds_.empty() ? "Ad" : houseAds_[houseAdsDrawn_ % houseAds_.size()];
        ++houseAdsDrawn_;
      }
    }
    drawnBannerState_ = banner_;
  }
  if (root->activeSelf() != shown) root->SetActive(shown);
  drawnBanner_ = shown;
}

} // namespace sp::ads
