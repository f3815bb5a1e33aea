// Legacy clips played by name: playing, ending, looping, replacing, stopping, unknown names
// and clip events.

#include <algorithm>

#include "anim/LegacyAnimation.hpp"
#include "core/GameObject.hpp"
#include "platform/anim/AnimTestSupport.hpp"

namespace {
using animtest::AnimFixture;
using sptest::Events;

// Plays legacy clips by name on a scene object and checks, frame by frame, which clip is on, where
// its time stands and which events arrived. The fixture loads one object with an event probe and
// two clips, a one-shot and a loop; the tests then start clips and step frames of 1/60 s. The
// probe's calls end up in the shared Events() list as name@frame, so one comparison covers both
// order and timing.
class LegacyAnimationTest : public AnimFixture {
protected:
  sp::LegacyAnimation* anim = nullptr;
  void SetUp() override {
    AnimFixture::SetUp();
    Load([&](sp::Scene& s) {
      sp::GameObject& tank = s.CreateObject("JS 122");
      tank.AddComponent<animtest::EventProbe>();
      anim = &tank.AddComponent<sp::LegacyAnimation>();
      // The 0.25 s event is listed ahead of the one at 0 s, yet they are expected in time order.
      anim->AddClip(
          {"Tank1_Turret_Fire", 0.5f, false, {{0.25, "Call_Player_Pistol_Muzzle", {}}, {0.0, "Enemy_Texture", {}}}});
      anim->AddClip({"Turret", 0.2f, true, {{0.1, "Stop_Player_Pistol_Muzzle", {}}}});
    });
    Events().clear();
  }
};

TEST_F(LegacyAnimationTest, AClipPlaysByNameUntilItsEndAndFiresItsEvents) {
  EXPECT_FALSE(anim->isPlaying());
  anim->Play("Tank1_Turret_Fire");
  EXPECT_TRUE(anim->IsPlaying("Tank1_Turret_Fire"));
  EXPECT_FALSE(anim->IsPlaying("Turret"));
  Frames(29);
  EXPECT_TRUE(anim->IsPlaying("Tank1_Turret_Fire"));
  Frames(1); // 30 frames = 0.5 s
  EXPECT_FALSE(anim->IsPlaying("Tank1_Turret_Fire"));
  EXPECT_FALSE(anim->isPlaying());
  // The load's own frame is number 1, so the event at 0 s comes with frame 2; 0.25 s is 15 played
  // frames, which ends on frame 16.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Texture@2", "Call@16"}));
}

TEST_F(LegacyAnimationTest, PlayingAgainRestartsAndAnotherClipReplacesTheFirst) {
  anim->Play("Tank1_Turret_Fire");
  Frames(20);
  anim->Play("Tank1_Turret_Fire");
  EXPECT_EQ(anim->time(), 0);
  // 20 + 20 frames would pass the clip's end at 30, so it can only still be playing because the
  // second Play began again at 0.
  Frames(20);
  EXPECT_TRUE(anim->IsPlaying("Tank1_Turret_Fire"));
  anim->Play("Turret");
  EXPECT_FALSE(anim->IsPlaying("Tank1_Turret_Fire"));
  Frames(120); // looping: still playing, an event every 0.2 s
  EXPECT_TRUE(anim->IsPlaying("Turret"));
  // The list still holds entries from the first clip, so only the loop's own are counted.
  const auto stops =
      std::count_if(Events().begin(), Events().end(), [](const std::string& e) { return e.rfind("Stop@", 0) == 0; });
  // 120 frames are 2 s, or ten loops of 0.2 s with one event each.
  EXPECT_EQ(stops, 10);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyAnimationTest, AnUnknownClipLogsOnceAndLeavesThePlayingClipAlone) {
  anim->Play("Turret");
  anim->Play("Tank2_Turret_Fire");
  anim->Play("Tank2_Turret_Fire");
  EXPECT_TRUE(anim->IsPlaying("Turret"));
  EXPECT_FALSE(anim->IsPlaying("Tank2_Turret_Fire"));
  EXPECT_EQ(LogCount("LegacyAnimation on \"JS 122\": no clip named \"Tank2_Turret_Fire\""), 1u);
  // Also by name through reflection, as the console would.
  EXPECT_TRUE(anim->Type().FindOp("Play")->invoke(*anim, {sp::Value("Tank1_Turret_Fire")}).error.empty());
  EXPECT_TRUE(anim->IsPlaying("Tank1_Turret_Fire"));
}

TEST_F(LegacyAnimationTest, ClipsEditedWhilePlayingAreFollowedByName) {
  anim->Play("Turret");
  // Turret was at index 1, which no longer exists after the erase.
  anim->clips.erase(anim->clips.begin()); // Turret moves to index 0
  Frames(3);
  EXPECT_TRUE(anim->IsPlaying("Turret"));
  anim->clips.clear();
  Frames(1);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyAnimationTest, PlayAutomaticallyStartsTheDefaultClipWhenEnabled) {
  sp::LegacyAnimation* rotor = nullptr;
  Load([&](sp::Scene& s) {
    sp::GameObject& heli = s.CreateObject("Heli");
    // Kept inactive during the load, so that the clip and the flag are set before the component is
    // first enabled.
    heli.SetActive(false);
    rotor = &heli.AddComponent<sp::LegacyAnimation>();
    rotor->AddClip({"Rotor", 0.1f, true, {}});
    rotor->clip = "Rotor";
    rotor->playAutomatically = true;
  });
  EXPECT_FALSE(rotor->isPlaying());
  rotor->gameObject().SetActive(true);
  EXPECT_TRUE(rotor->IsPlaying("Rotor"));
  Frames(3);
  // 3 / 60 = 0.05 s, still inside the first 0.1 s loop.
  EXPECT_NEAR(rotor->time(), 0.05, 1e-9);
}

} // namespace
