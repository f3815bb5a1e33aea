// The store sheet: a modal layer over the game with the product, its price, Buy and Cancel,
// built on first need in the render step and switched on and off with the flow.

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "native/BillingClient.hpp"
#include "native/OverlayCanvas.hpp"
#include "ui/Text.hpp"

namespace sp::native {

namespace {
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kSheetSize{760.0f, 360.0f};
constexpr glm::vec2 kButtonSize{250.0f, 72.0f};
constexpr glm::vec4 kStoreBar{0.09f, 0.45f, 0.29f, 1.0f};

// Paths are relative to the root, as in "Sheet/Product"; a path that finds no object, or an object
// without a Text component, is skipped silently.
void SetText(sp::GameObject& root, const char* path, const std::string& text) {
  if (auto* t = root.transform().Find(path))
    if (auto* label = t->gameObject().GetComponent<sp::ui::Text>()) label->text = text;
}
} // namespace

void BillingClient::SceneLoaded(sp::Scene&) { SyncDrawing(); }

void BillingClient::Render() { SyncDrawing(); }

// Runs on each render and scene load, so it must be cheap when nothing changed: it builds the
// sheet if needed, refreshes its text if the product differs, then matches its visibility to
// flow_. Headless runs return before touching the scene.
void BillingClient::SyncDrawing() {
  auto* engine = sp::Engine::CurrentOrNull();
  if (!engine || headless_) return;
  sp::Scene& scene = engine->scene();
  const bool up = flow_.has_value();
  sp::GameObject* root = sheet_.Get();
  // The handle yields no usable root before the first flow or once the object is gone. With no
  // flow open there is nothing to show, so building waits.
  if (!root || root->IsDestroying()) {
    if (!up) return;
    root = &OverlayCanvas::ModalRoot(scene, kSheetObject, OverlayCanvas::kSheetOrder);
    sheet_.Reset(root);
    sp::GameObject& sheet =
        OverlayCanvas::Panel(scene, "Sheet", *root, kBottom, kSheetSize, {0, kSheetSize.y / 2}, OverlayCanvas::kSheet);
    sp::GameObject& bar =
        OverlayCanvas::Panel(scene, "Bar", sheet, {0.5f, 1.0f}, {kSheetSize.x, 56}, {0, -28}, kStoreBar);
    OverlayCanvas::Label(scene, "Store", bar, "Store", 26, {0.0f, 0.5f}, {300, 50}, {180, 0}, OverlayCanvas::kOnAction,
                         true, sp::ui::TextAnchor::MiddleLeft);
    OverlayCanvas::Label(scene, "Product", sheet, "", 40, {0.5f, 1.0f}, {kSheetSize.x - 80, 60}, {0, -110},
                         OverlayCanvas::kInk, true, sp::ui::TextAnchor::MiddleLeft);
    OverlayCanvas::Label(scene, "Game", sheet, "Strikepoint", 24, {0.5f, 1.0f}, {kSheetSize.x - 80, 36}, {0, -155},
                         OverlayCanvas::kMutedInk, false, sp::ui::TextAnchor::MiddleLeft);
    // Shares the product label's box, 680 wide at -110; opposite alignments put title and price on
    // one line.
    OverlayCanvas::Label(scene, "Price", sheet, "", 40, {0.5f, 1.0f}, {kSheetSize.x - 80, 60}, {0, -110},
                         OverlayCanvas::kAction, true, sp::ui::TextAnchor::MiddleRight);
    OverlayCanvas::Label(scene, "Note", sheet, "Desktop store: no payment is taken.", 20, {0.5f, 1.0f},
                         {kSheetSize.x - 80, 30}, {0, -200}, OverlayCanvas::kMutedInk, false,
                         sp::ui::TextAnchor::MiddleLeft);
    // Centres at -150 and 150 with a width of 250 leave a gap of 50 between the buttons. Both
    // callbacks capture this client, so it must outlive any click on them.
    OverlayCanvas::Button(scene, "Cancel", sheet, "Cancel", kBottom, kButtonSize, {-150, 70}, OverlayCanvas::kQuiet,
                          OverlayCanvas::kInk, [this] { AnswerSheet(false); });
    OverlayCanvas::Button(scene, "Buy", sheet, "Buy", kBottom, kButtonSize, {150, 70}, OverlayCanvas::kAction,
                          OverlayCanvas::kOnAction, [this] { AnswerSheet(true); });
    // The new labels are empty; forgetting the drawn product forces the fill below even when the
    // same flow is still open.
    drawnFlow_.reset();
  }
  // drawnFlow_ survives the end of a flow, so reopening the same product reuses the text. A
  // product missing from the catalogue shows its id and no price.
  if (up && drawnFlow_ != flow_) {
    const StoreProduct* product = FindProduct(*flow_);
    SetText(*root, "Sheet/Product", product ? product->title : *flow_);
    SetText(*root, "Sheet/Price", product ? product->price : "");
    drawnFlow_ = flow_;
  }
  if (root->activeSelf() != up) root->SetActive(up);
}

} // namespace sp::native
