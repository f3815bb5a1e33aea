// Clip events: sent at their times under the animator's speed, again on every loop (several
// times in one long step), with their arguments, and not past a receiver that stops them.

#include "core/GameObject.hpp"
#include "platform/anim/AnimTestSupport.hpp"

namespace {
using animtest::AnimFixture;
using sptest::Events;

// A firing loop: a shot at 0.5 s and the flash off at 0.75 s of a 1 s clip, after a start
// state that changes the skin at its very beginning.
constexpr const char* kFiring = R"({
  "parameters": [{"name": "Attack", "type": "bool"}],
  "states": [
    {"name": "Start", "length": 0.25, "events": [{"time": 0, "op": "Enemy_Texture"}],
     "transitions": [{"to": "Fire", "conditions": [{"parameter": "Attack", "value": true}]}]},
    {"name": "Fire", "length": 1, "loop": true,
     "events": [{"time": 0.75, "op": "Stop_Player_Pistol_Muzzle"}, {"time": 0.5, "op": "Call_Player_Pistol_Muzzle"}]}
  ]
})";

class ClipEventTest : public AnimFixture {
protected:
  sp::Animator* anim = nullptr;
  sp::GameObject* soldier = nullptr;
  void LoadFiring(float speed, const char* text = kFiring) {
    auto g = Graph(text);
    Load([&](sp::Scene& s) {
      soldier = &s.CreateObject("Enemy");
      soldier->AddComponent<animtest::EventProbe>();
      anim = &soldier->AddComponent<sp::Animator>();
      anim->SetGraph(g);
      anim->speed = speed;
    });
  }
};

struct SpeedCase {
  float speed;
  std::vector<std::pair<const char*, int>> expected; // event and frame, counted from the load's frame as 1
};

TEST_F(ClipEventTest, EventsFireAtTheirTimesScaledByTheAnimatorSpeedAndOnEveryLoop) {
  // Attack is set before frame 2, so Fire plays from frame 2: its time after frame k is
  // (k - 1) / 60 * speed.
  const std::vector<SpeedCase> cases = {
      {1.0f, {{"Texture", 1}, {"Call", 31}, {"Stop", 46}, {"Call", 91}, {"Stop", 106}, {"Call", 151}, {"Stop", 166}}},
      {2.0f,
       {{"Texture", 1},
        {"Call", 16},
        {"Stop", 24},
        {"Call", 46},
        {"Stop", 54},
        {"Call", 76},
        {"Stop", 84},
        {"Call", 106},
        {"Stop", 114},
        {"Call", 136},
        {"Stop", 144},
        {"Call", 166},
        {"Stop", 174}}},
  };
  for (const SpeedCase& c : cases) {
    Events().clear();
    LoadFiring(c.speed);
    const auto base = engine().time().frameCount() - 1;
    anim->SetBool("Attack", true);
    Frames(179);
    std::vector<std::string> expected;
    for (const auto& [name, frame] : c.expected) expected.push_back(name + ("@" + std::to_string(base + frame)));
    EXPECT_EQ(Events(), expected) << "speed " << c.speed;
  }
}

TEST_F(ClipEventTest, OneLongStepFiresEachLoopsEventsInTimeOrder) {
  LoadFiring(1.0f);
  anim->SetBool("Attack", true);
  Frames(1); // Fire entered; 1/60 s played
  Events().clear();
  engine().Step(3.5); // crosses 0.5, 0.75, 1.5, 1.75, 2.5, 2.75 and 3.5
  const std::string f = "@" + std::to_string(engine().time().frameCount());
  EXPECT_EQ(Events(), (std::vector<std::string>{"Call" + f, "Stop" + f, "Call" + f, "Stop" + f, "Call" + f, "Stop" + f,
                                                "Call" + f}));
}

TEST_F(ClipEventTest, AStartEventFiresOnceAndAClipThatDoesNotLoopFiresOnlyOnce) {
  LoadFiring(1.0f, R"({"states": [{"name": "Once", "length": 0.5,
     "events": [{"time": 0, "op": "Enemy_Texture"}, {"time": 0.5, "op": "Call_Player_Pistol_Muzzle"}]}]})");
  Frames(120);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Texture@1", "Call@30"}));
}

TEST_F(ClipEventTest, EventArgumentsReachTheirReceivers) {
  LoadFiring(1.0f, R"({"states": [{"name": "Args", "length": 1,
     "events": [{"time": 0.1, "op": "Count", "arg": 3}, {"time": 0.2, "op": "Scale", "arg": 1.5},
                {"time": 0.3, "op": "Say", "arg": "ready"}, {"time": 0.4, "op": "NobodyListens"}]}]})");
  Frames(30);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Count 3@6", "Scale 1.500000@12", "Say ready@18"}));
}

TEST_F(ClipEventTest, SpeedZeroAndTimeScaleZeroFireNothing) {
  LoadFiring(0.0f);
  anim->SetBool("Attack", true);
  Frames(120);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Texture@1"}));
  anim->speed = 1;
  engine().time().SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(ClipEventTest, AReceiverThatSwitchesTheAnimatorOffStopsTheRestOfTheStep) {
  LoadFiring(1.0f, R"({"states": [{"name": "Loop", "length": 0.1, "loop": true,
     "events": [{"time": 0.05, "op": "SwitchOff"}]}]})");
  Events().clear();
  engine().Step(1.0); // would cross ten loops
  EXPECT_EQ(Events().size(), 1u);
  EXPECT_FALSE(anim->enabled());
  Frames(30);
  EXPECT_EQ(Events().size(), 1u);
}

} // namespace

namespace {
// A looping clip of 100 events every 0.01 s once slowed a level 28 times and logged a line
// per soldier per frame: each step now delivers a bounded number, and the clip is named once.
TEST_F(ClipEventTest, AClipDenseWithEventsDeliversABoundedNumberPerStepAndIsLoggedOnce) {
  std::string events;
  for (int i = 0; i < 100; ++i)
    events += fmt::format("{}{{\"time\": {}, \"op\": \"Call_Player_Pistol_Muzzle\"}}", i ? "," : "", 0.0001 * (i + 1));
  const std::string text =
      R"({"states": [{"name": "Dense", "clip": "dense_fire", "length": 0.01, "loop": true, "events": [)" + events +
      "]}]}";
  const sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  auto g = Graph(text.c_str());
  std::vector<sp::GameObject*> soldiers;
  Load([&](sp::Scene& s) {
    for (int i = 0; i < 3; ++i) {
      sp::GameObject& o = s.CreateObject("Enemy");
      o.AddComponent<animtest::EventProbe>();
      o.AddComponent<sp::Animator>().SetGraph(g);
      soldiers.push_back(&o);
    }
  });
  Events().clear();
  Frames(10);
  EXPECT_EQ(Events().size(), 10u * 3u * static_cast<std::size_t>(sp::kMaxClipEventsPerStep));
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("dense_fire"), 1u);
}
} // namespace
