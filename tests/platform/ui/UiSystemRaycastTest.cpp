// Hit testing: the topmost raycast target under a point wins (later siblings over earlier
// ones, children over parents, canvases by sort order); groups that do not block let
// pointers through; inactive objects and switched-off graphics take nothing.

#include "platform/ui/UiFixture.hpp"

namespace uitest {
namespace {

// A canvas point (y up) as a window point at 1280x720.
glm::vec2 At(float cx, float cy) { return {cx, 720.0f - cy}; }

class UiSystemRaycastTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load([&](sp::Scene& s) {
      // Created first but sorted on top of everything.
      sp::GameObject& top = MakeCanvas(s, "TopCanvas", 5);
      MakeImage(s, "Top", top, {340, 340, 20, 20});
      sp::GameObject& canvas = MakeCanvas(s, "Canvas");
      MakeImage(s, "Back", canvas, {0, 0, 1280, 720});
      a_ = &MakeImage(s, "A", canvas, {100, 100, 400, 300}).gameObject();
      MakeImage(s, "AChild", *a_, {50, 50, 100, 100});
      b_ = &MakeImage(s, "B", canvas, {300, 200, 400, 300}).gameObject();
      // Created last but sorted below everything.
      sp::GameObject& under = MakeCanvas(s, "UnderCanvas", -1);
      MakeImage(s, "Under", under, {0, 0, 1280, 720});
    });
  }
  std::string HitName(glm::vec2 p) {
    sp::GameObject* hit = ui().Raycast(p);
    return hit ? hit->name() : "(none)";
  }
  sp::GameObject* a_ = nullptr;
  sp::GameObject* b_ = nullptr;
};

TEST_F(UiSystemRaycastTest, TopmostTargetWins) {
  struct Case {
    glm::vec2 point;
    const char* hit;
  };
  const Case cases[] = {
      {At(200, 200), "AChild"},                      // a child lies over its parent
      {At(120, 120), "A"},      {At(450, 350), "B"}, // a later sibling lies over an earlier one
      {At(1000, 600), "Back"},                       // the sort-order -1 canvas stays beneath
      {At(350, 350), "Top"},                         // the sort-order 5 canvas is above, though created first
      {At(361, 350), "B"},                           // just right of Top (its max edge is outside)
  };
  for (const Case& c : cases) EXPECT_EQ(HitName(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(UiSystemRaycastTest, NonBlockingGroupLetsPointersThrough) {
  auto& group = b_->AddComponent<sp::ui::CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(HitName(At(450, 350)), "A");
  EXPECT_EQ(HitName(At(650, 450)), "Back");
  // A transparent group still blocks: alpha is only looks.
  group.blocksRaycasts = true;
  group.alpha = 0;
  EXPECT_EQ(HitName(At(450, 350)), "B");
  // A switched-off group has no say.
  group.blocksRaycasts = false;
  group.SetEnabled(false);
  EXPECT_EQ(HitName(At(450, 350)), "B");
}

TEST_F(UiSystemRaycastTest, InactiveAndSwitchedOffElementsTakeNothing) {
  b_->SetActive(false);
  EXPECT_EQ(HitName(At(450, 350)), "A");
  b_->SetActive(true);
  b_->GetComponent<sp::ui::Image>()->SetEnabled(false);
  EXPECT_EQ(HitName(At(450, 350)), "A");
  b_->GetComponent<sp::ui::Image>()->SetEnabled(true);
  b_->GetComponent<sp::ui::Image>()->raycastTarget = false;
  EXPECT_EQ(HitName(At(450, 350)), "A");
  // Hiding a parent hides its children from pointers too.
  a_->SetActive(false);
  EXPECT_EQ(HitName(At(200, 200)), "Back");
  // A switched-off canvas takes its whole tree away.
  scene().Find("TopCanvas")->GetComponent<sp::ui::Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitName(At(350, 350)), "Back");
  scene().Find("Canvas")->SetActive(false);
  EXPECT_EQ(HitName(At(350, 350)), "Under");
}

TEST_F(UiSystemRaycastTest, DestroyedCanvasIsForgotten) {
  scene().Destroy(*scene().Find("TopCanvas"));
  Frames(1);
  EXPECT_EQ(HitName(At(350, 350)), "B");
  EXPECT_EQ(ui().RootCanvases().size(), 2u);
}

} // namespace
} // namespace uitest
