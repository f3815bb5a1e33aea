// Scroll views: a drag moves the content along the enabled axes and reports begin, drag and
// end to the drag handlers on the view's object; a drag takes the click away from a button
// under it; after release the content glides on and slows down (inertia); clamping keeps the
// content over the view.

#include <cmath>

#include "platform/ui/UiFixture.hpp"
#include "ui/DragHandler.hpp"
#include "ui/ScrollRect.hpp"

namespace uitest {
namespace {

using sptest::Events;

// Records drag events in sptest::Events(), with the content's x at that moment.
class Ui_DragProbe : public sp::ComponentOf<Ui_DragProbe>, public sp::ui::DragHandler {
public:
  static constexpr const char* kTypeName = "Ui_DragProbe";
  static void Reflect(sp::TypeBuilder<Ui_DragProbe>&) {}
  void OnBeginDrag(const sp::ui::PointerEvent& e) override { Record("begin", e); }
  void OnDrag(const sp::ui::PointerEvent& e) override { Record("drag", e); }
  void OnEndDrag(const sp::ui::PointerEvent& e) override { Record("end", e); }

private:
  void Record(const char* what, const sp::ui::PointerEvent& e) {
    auto* view = gameObject().GetComponent<sp::ui::ScrollRect>();
    Events().push_back(std::string(what) + "@" + std::to_string(static_cast<int>(view->content->anchoredPosition.x)));
    (void)e;
  }
};

class ScrollRectTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load([&](sp::Scene& s) {
      probe_ = &s.CreateObject("Probe");
      probe_->AddComponent<Ui_Probe>();
      sp::GameObject& canvas = MakeCanvas(s, "Canvas");
      // A 400x300 view at window (100..500, 320..620) over 3 pages of 400 side by side.
      sp::GameObject& view = MakeRect(s, "View", canvas, {100, 100, 400, 300});
      view.AddComponent<sp::ui::Image>();
      scroll_ = &view.AddComponent<sp::ui::ScrollRect>();
      view.AddComponent<Ui_DragProbe>();
      sp::GameObject& content = MakeRect(s, "Content", view, {0, 0, 1200, 300});
      scroll_->content = content.GetComponent<sp::ui::RectTransform>();
      scroll_->vertical = false;
      button_ = &MakeButton(s, "PageButton", content, {100, 100, 200, 100}, probe_); // window (200..400, 420..520)
    });
  }
  float ContentX() const { return scroll_->content->anchoredPosition.x; }

  sp::GameObject* probe_ = nullptr;
  sp::ui::ScrollRect* scroll_ = nullptr;
  sp::ui::Button* button_ = nullptr;
};

TEST_F(ScrollRectTest, DragMovesContentAndReportsBeginDragEnd) {
  ui().PointerDown(0, {450, 400});
  ui().PointerMove(0, {445, 403}); // under the threshold: nothing yet
  Frames(1);
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(scroll_->dragging());
  ui().PointerMove(0, {430, 410}); // past it: the drag begins here
  ui().PointerMove(0, {300, 480});
  Frames(1);
  EXPECT_TRUE(scroll_->dragging());
  ui().PointerUp(0, {280, 480});
  Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin@0", "drag@0", "drag@-130", "end@-130"}));
  // Only the enabled axis moves.
  EXPECT_FLOAT_EQ(scroll_->content->anchoredPosition.y, 0.0f);
  EXPECT_FALSE(scroll_->dragging());
}

TEST_F(ScrollRectTest, DragStartedOnAButtonDoesNotClickIt) {
  ui().PointerDown(0, {300, 470});
  ui().PointerMove(0, {250, 470});
  ui().PointerUp(0, {300, 470}); // back over the button, but the drag owned the pointer
  Frames(1);
  EXPECT_TRUE(std::find(Events().begin(), Events().end(), "Probe.Fire") == Events().end());
  Events().clear();
  Tap({300, 470});
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire"}));
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndDecays) {
  scroll_->movementType = sp::ui::MovementType::Unrestricted;
  ui().PointerDown(0, {450, 400});
  for (int i = 1; i <= 10; ++i) {
    ui().PointerMove(0, {450.0f - 20.0f * static_cast<float>(i), 400});
    Frames(1);
  }
  ui().PointerUp(0, {250, 400});
  Frames(1);
  const float released = ContentX();
  EXPECT_LT(scroll_->velocity.x, -600.0f); // about 20 units a frame
  float lastX = released, lastSpeed = std::abs(scroll_->velocity.x);
  int frames = 0;
  while (scroll_->velocity.x != 0.0f && frames < 600) {
    Frames(1);
    ++frames;
    EXPECT_LT(ContentX(), lastX + 1e-3f);
    EXPECT_LE(std::abs(scroll_->velocity.x), lastSpeed);
    lastX = ContentX();
    lastSpeed = std::abs(scroll_->velocity.x);
  }
  EXPECT_LT(frames, 600) << "the glide never stopped";
  EXPECT_LT(ContentX(), released - 100.0f);
  const float stopped = ContentX();
  Frames(10);
  EXPECT_FLOAT_EQ(ContentX(), stopped);

  // Without inertia the content stays where the pointer left it.
  scroll_->inertia = false;
  ui().PointerDown(0, {450, 400});
  for (int i = 1; i <= 5; ++i) {
    ui().PointerMove(0, {450.0f - 20.0f * static_cast<float>(i), 400});
    Frames(1);
  }
  ui().PointerUp(0, {350, 400});
  Frames(1);
  const float after = ContentX();
  Frames(10);
  EXPECT_FLOAT_EQ(ContentX(), after);
  EXPECT_EQ(scroll_->velocity, glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, ClampedContentKeepsCoveringTheView) {
  // Dragging right from the first page would uncover the view's left side.
  ui().PointerDown(0, {150, 400});
  ui().PointerMove(0, {170, 400}); // the drag begins here
  ui().PointerMove(0, {450, 400});
  ui().PointerUp(0, {450, 400});
  Frames(1);
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  // Dragging far left stops at the last page.
  ui().PointerDown(0, {490, 400});
  ui().PointerMove(0, {470, 400});
  ui().PointerMove(0, {-1000, 400});
  ui().PointerUp(0, {-1000, 400});
  Frames(1);
  EXPECT_FLOAT_EQ(ContentX(), -800.0f);
  EXPECT_NEAR(scroll_->normalizedPosition().x, 1.0f, 1e-5f);
}

TEST_F(ScrollRectTest, NormalizedPositionMapsToTheContentEdges) {
  scroll_->SetNormalizedPosition({0.5f, 0.0f});
  EXPECT_FLOAT_EQ(ContentX(), -400.0f);
  EXPECT_NEAR(scroll_->normalizedPosition().x, 0.5f, 1e-5f);
  scroll_->SetNormalizedPosition({1.0f, 0.0f});
  EXPECT_FLOAT_EQ(ContentX(), -800.0f);
}

TEST_F(ScrollRectTest, SceneScaleChangesHowFarAPixelMoves) {
  ui().SetScreenSize(1920, 1080); // 1.5 pixels per unit
  ui().PointerDown(0, {675, 600});
  ui().PointerMove(0, {660, 600});
  ui().PointerMove(0, {510, 600});
  ui().PointerUp(0, {510, 600});
  Frames(1);
  EXPECT_FLOAT_EQ(ContentX(), -100.0f);
}

} // namespace
} // namespace uitest
