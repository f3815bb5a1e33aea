// Fixed steps of 0.02 s scaled time, none at time scale 0, and Update with a zero delta.

#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Both hooks read the same deltaTime(), which shows what it returns inside a fixed step and inside
// a frame update.
class StepCounter : public sp::ComponentOf<StepCounter> {
public:
  static constexpr const char* kTypeName = "TimeStepCounter";
  static void Reflect(sp::TypeBuilder<StepCounter>&) {}
  int fixed = 0;
  int updates = 0;
  // Starts at -1 so that a hook that never ran cannot pass for one that saw a delta of zero.
  float lastDelta = -1;
  float fixedDelta = -1;
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = engine().time().deltaTime();
  }
  void Update() override {
    ++updates;
    lastDelta = engine().time().deltaTime();
  }
};

class TimeTest : public sptest::EngineFixture {
protected:
  StepCounter* counter = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    Load([this](sp::Scene& s) { counter = &s.CreateObject("Clock").AddComponent<StepCounter>(); });
  }
};

struct ScaleCase {
  float scale;
  int expectedFixedStepsPerSecond;
};

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  // 60 frames are 1 s of real time, so the expected count is the scale divided by 0.02: at 0.5
  // that is 0.5 / 0.02 = 25 steps.
  for (const ScaleCase c : {ScaleCase{1.0f, 50}, ScaleCase{0.5f, 25}, ScaleCase{2.0f, 100}, ScaleCase{0.0f, 0}}) {
    engine().time().SetTimeScale(c.scale);
    // The same counter runs on through all the scales, so each case measures the difference.
    const int before = counter->fixed;
    const int updatesBefore = counter->updates;
    Frames(60);
    EXPECT_EQ(counter->fixed - before, c.expectedFixedStepsPerSecond) << "scale " << c.scale;
    EXPECT_EQ(counter->updates - updatesBefore, 60) << "Update runs every frame whatever the scale";
  }
}

TEST_F(TimeTest, ZeroTimeScaleFreezesScaledTimeButNotRealTime) {
  engine().time().SetTimeScale(0);
  const double scaled = engine().time().time();
  const double real = engine().time().unscaledTime();
  Frames(30);
  // Exact equality is meant: at scale 0 nothing may be added, not even a rounding error.
  EXPECT_EQ(engine().time().time(), scaled);
  EXPECT_NEAR(engine().time().unscaledTime() - real, 0.5, 1e-9);
  EXPECT_EQ(counter->lastDelta, 0.0f);
}

TEST_F(TimeTest, DeltaTimeInsideAFixedStepIsTheFixedStep) {
  // Ten frames are about 0.167 s, enough for several 0.02 s steps, so fixedDelta has been written.
  Frames(10);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  EXPECT_NEAR(counter->lastDelta, 1.0f / 60.0f, 1e-6);
}

TEST_F(TimeTest, LongStallCatchesUpAtMostTheCap) {
  const int before = counter->fixed;
  // A single frame of 5 s would need 5 / 0.02 = 250 fixed steps; the cap cuts that short.
  engine().Step(5.0);
  EXPECT_EQ(counter->fixed - before, sp::Time::kMaxFixedStepsPerFrame);
  const int after = counter->fixed;
  Frames(1);
  // A normal frame of 1/60 s is shorter than one step, so two steps leave room for a remainder but
  // not for a backlog.
  EXPECT_LE(counter->fixed - after, 2) << "the dropped time is not replayed later";
}

} // namespace
