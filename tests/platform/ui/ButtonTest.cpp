// Buttons: a click (down and up on the same button) calls the named operations of its targets
// and its callbacks; the interactable flag and canvas groups stop it; the state tints the
// target graphic in the draw list.

#include "core/DebugLog.hpp"
#include "platform/ui/UiFixture.hpp"

namespace uitest {
namespace {

using sptest::Events;

class ButtonTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load([&](sp::Scene& s) {
      probe_ = &s.CreateObject("Probe");
      probe_->AddComponent<Ui_Probe>();
      canvas_ = &MakeCanvas(s, "Canvas");
      play_ = &MakeButton(s, "Play", *canvas_, {100, 100, 200, 80}, probe_); // window (100..300, 540..620)
      other_ = &MakeButton(s, "Other", *canvas_, {400, 100, 200, 80}, probe_);
    });
  }
  // Colour bytes of the first vertex of the quad drawn for the button's image.
  sp::ui::UiVertex QuadOf(sp::ui::Button& b) {
    sp::ui::UiDrawList list;
    ui().BuildDrawList(list);
    const sp::ui::Rect r = ui().ScreenRectOf(b.gameObject());
    for (const auto& v : list.vertices)
      if (v.x == r.x && v.y == r.y) return v;
    ADD_FAILURE() << "no quad for " << b.gameObject().name();
    return {};
  }

  sp::GameObject* probe_ = nullptr;
  sp::GameObject* canvas_ = nullptr;
  sp::ui::Button* play_ = nullptr;
  sp::ui::Button* other_ = nullptr;
  const glm::vec2 playAt_{200, 580};
  const glm::vec2 otherAt_{500, 580};
};

TEST_F(ButtonTest, ClickCallsNamedOperationsWithArgumentsThenCallbacks) {
  play_->AddHandler(*probe_, "Buy", sp::Value(3));
  int callbacks = 0;
  play_->AddListener([&] {
    ++callbacks;
    Events().push_back("callback");
  });
  Tap(playAt_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire", "Probe.Buy:3", "callback"}));
  EXPECT_EQ(callbacks, 1);
  // Nothing happens while the events only sit in the queue.
  ui().PointerDown(0, playAt_);
  ui().PointerUp(0, playAt_);
  EXPECT_EQ(callbacks, 1);
  Frames(1);
  EXPECT_EQ(callbacks, 2);
}

TEST_F(ButtonTest, ClickNeedsDownAndUpOnTheSameButton) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"same button", playAt_, playAt_ + glm::vec2(30, 10), {"Probe.Fire"}},
      {"down on one, up on another", playAt_, otherAt_, {}},
      {"down outside, up on it", {700, 300}, playAt_, {}},
      {"down on it, up outside", playAt_, {700, 300}, {}},
  };
  for (const Case& c : cases) {
    Events().clear();
    ui().PointerDown(3, c.down);
    ui().PointerUp(3, c.up);
    Frames(1);
    EXPECT_EQ(Events(), c.events) << c.name;
  }
}

TEST_F(ButtonTest, NotInteractableButtonsDoNotReactAndStillCoverWhatIsBeneath) {
  play_->interactable = false;
  Tap(playAt_);
  EXPECT_TRUE(Events().empty());
  play_->interactable = true;

  // A group above switches interaction off for the whole subtree.
  auto& group = canvas_->AddComponent<sp::ui::CanvasGroup>();
  group.interactable = false;
  Tap(playAt_);
  Tap(otherAt_);
  EXPECT_TRUE(Events().empty());
  group.interactable = true;
  Tap(otherAt_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire"}));

  // A disabled button on top: the click does not reach the one below.
  Events().clear();
  sp::ui::Button& cover = MakeButton(scene(), "Cover", *canvas_, {100, 100, 200, 80}, probe_);
  cover.interactable = false;
  Tap(playAt_);
  EXPECT_TRUE(Events().empty());
}

TEST_F(ButtonTest, HitOnAChildClicksTheButtonAbove) {
  sp::GameObject& label = MakeRect(scene(), "Label", play_->gameObject(), {10, 10, 100, 40});
  label.AddComponent<sp::ui::Text>().text = "PLAY";
  Tap(playAt_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire"}));
}

TEST_F(ButtonTest, HandlersMayHideTheButtonOrLoseTheirTarget) {
  sp::GameObject& doomed = scene().CreateObject("Doomed");
  doomed.AddComponent<Ui_Probe>();
  play_->AddHandler(doomed, "Fire");
  play_->AddHandler(play_->gameObject(), "HideSelf"); // a probe on the button's own object
  play_->gameObject().AddComponent<Ui_Probe>();
  play_->AddHandler(*probe_, "Fire");
  scene().Destroy(doomed);
  Frames(1);
  sp::ScopedLogMute mute;
  Tap(playAt_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire", "Probe.Fire"}));
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("the target of \"Fire\" is gone"), 1u);
  EXPECT_FALSE(play_->gameObject().activeSelf());
  Tap(playAt_);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(ButtonTest, StateTintsTheTargetGraphic) {
  play_->gameObject().GetComponent<sp::ui::Image>()->color = {1, 0.5f, 1, 1};
  auto bytes = [](const sp::ui::UiVertex& v) { return std::vector<int>{v.r, v.g, v.b, v.a}; };
  EXPECT_EQ(bytes(QuadOf(*play_)), (std::vector<int>{255, 128, 255, 255}));
  ui().PointerDown(0, playAt_);
  Frames(1);
  EXPECT_EQ(bytes(QuadOf(*play_)), (std::vector<int>{199, 99, 199, 255})); // pressed 0.78
  ui().PointerMove(0, {700, 300});                                         // still held, but no longer over it
  Frames(1);
  EXPECT_EQ(bytes(QuadOf(*play_)), (std::vector<int>{255, 128, 255, 255}));
  ui().PointerUp(0, {700, 300});
  ui().PointerMove(sp::ui::UiSystem::kMousePointer, playAt_); // the mouse hovers
  Frames(1);
  EXPECT_EQ(bytes(QuadOf(*play_)), (std::vector<int>{245, 122, 245, 255})); // highlighted 0.96
  play_->interactable = false;
  EXPECT_EQ(bytes(QuadOf(*play_)), (std::vector<int>{199, 99, 199, 128})); // disabled
  play_->interactable = true;
  canvas_->AddComponent<sp::ui::CanvasGroup>().interactable = false;
  EXPECT_EQ(bytes(QuadOf(*play_)), (std::vector<int>{199, 99, 199, 128}));
}

} // namespace
} // namespace uitest
