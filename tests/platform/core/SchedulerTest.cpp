// Delayed calls by name and resumable routines.

#include <gtest/gtest.h>

#include "core/DebugLog.hpp"
#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {
using sptest::Events;

// A probe component: its methods leave their traces in the shared Events() list or in plain
// counters, so a test can check both how often something ran and in which order or frame.
class Timed : public sp::ComponentOf<Timed> {
public:
  static constexpr const char* kTypeName = "SchedulerTimed";
  static void Reflect(sp::TypeBuilder<Timed>& t) {
    // Calls and routines started by a string are looked up among these names. Inner and Forever
    // are not registered: Inner runs only through Chain, and Forever is started by handing its
    // routine object to StartRoutine.
    t.Op("Ring", &Timed::Ring).Op("Tick", &Timed::Tick).Op("Sequence", &Timed::Sequence).Op("Chain", &Timed::Chain);
  }
  int rings = 0, ticks = 0;
  bool flag = false;
  void Ring() {
    ++rings;
    // The frame number goes into the entry, so a test can tell the exact frame of the call and not
    // just that it came.
    Events().push_back("ring@" + std::to_string(engine().time().frameCount()));
  }
  void Tick() { ++ticks; }

  sp::Routine Sequence() {
    Events().push_back("seg0");
    co_await sp::Wait{1.0};
    Events().push_back("seg1");
    co_await sp::NextFrame{};
    Events().push_back("seg2");
    // The condition reads the member through this, so a test can release the routine from outside
    // by setting flag.
    co_await sp::Until{[this] { return flag; }};
    Events().push_back("seg3");
    co_await sp::WaitRealtime{0.5};
    Events().push_back("seg4");
  }
  sp::Routine Inner() {
    Events().push_back("inner start");
    co_await sp::Wait{0.5};
    Events().push_back("inner end");
  }
  sp::Routine Chain() {
    Events().push_back("outer start");
    co_await Inner();
    Events().push_back("outer end");
  }
  // Never ends by itself. It counts before it waits, so starting it adds one tick at once and each
  // later frame adds one more.
  sp::Routine Forever() {
    for (;;) {
      ++ticks;
      co_await sp::NextFrame{};
    }
  }
};

class SchedulerTest : public sptest::EngineFixture {
protected:
  Timed* timed = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    Load([this](sp::Scene& s) { timed = &s.CreateObject("Timer").AddComponent<Timed>(); });
    // Events() is shared, so it is emptied after loading; the tests below compare the whole list
    // and would trip over entries left from earlier.
    Events().clear();
  }
  std::int64_t frame() { return engine().time().frameCount(); }
};

TEST_F(SchedulerTest, DelayedCallRunsOnceAfterItsScaledDelay) {
  const auto start = frame();
  timed->Invoke("Ring", 1.0);
  // A frame is 1/60 s, so a delay of 1.0 s falls due on frame 60 and must not have fired after 59.
  Frames(59);
  EXPECT_EQ(timed->rings, 0);
  Frames(1);
  EXPECT_EQ(timed->rings, 1);
  EXPECT_EQ(Events().back(), "ring@" + std::to_string(start + 60));
  Frames(120);
  EXPECT_EQ(timed->rings, 1);
}

TEST_F(SchedulerTest, ScaledCallsWaitWhilePausedAndRealtimeCallsDoNot) {
  timed->Invoke("Ring", 0.5);
  timed->InvokeRealtime("Tick", 0.5);
  // Both calls are already pending when time stops. The 120 frames are 2 s of real time, well past
  // the realtime call's 0.5 s, while the scaled call still has its full 0.5 s to go: 30 frames
  // once the scale is 1 again.
  engine().time().SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(timed->rings, 0);
  EXPECT_EQ(timed->ticks, 1);
  engine().time().SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(timed->rings, 1);
}

TEST_F(SchedulerTest, CancelByNameDropsOnlyThatName) {
  timed->Invoke("Ring", 0.2);
  timed->Invoke("Ring", 0.4);
  timed->Invoke("Tick", 0.2);
  EXPECT_TRUE(timed->IsInvoking("Ring"));
  // Both pending "Ring" calls go with one cancel, whatever their delays; "Tick" stays and fires at
  // 0.2 s.
  timed->CancelInvoke("Ring");
  EXPECT_FALSE(timed->IsInvoking("Ring"));
  Frames(60);
  EXPECT_EQ(timed->rings, 0);
  EXPECT_EQ(timed->ticks, 1);
}

TEST_F(SchedulerTest, RepeatingCallKeepsItsPeriodUntilCancelled) {
  timed->InvokeRepeating("Tick", 0.5, 0.25);
  Frames(60); // due at 0.5 and 0.75 and 1.0 s
  // The first call comes after the 0.5 s delay and the next ones every 0.25 s: frames 30, 45 and
  // 60, so the third lands on the last frame run here.
  EXPECT_EQ(timed->ticks, 3);
  // Without a name the cancel covers the component's pending calls, the repeating one included.
  timed->CancelInvoke();
  Frames(60);
  EXPECT_EQ(timed->ticks, 3);
}

TEST_F(SchedulerTest, UnknownOperationIsOneLogLineAndNoCall) {
  // The log is shared and may already hold such lines, so the test compares counts from before and
  // after.
  const auto before = sp::DebugLog::Get().CountContaining("no operation named \"Nope\"");
  timed->Invoke("Nope", 0.1);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("no operation named \"Nope\""), before + 1);
  EXPECT_FALSE(timed->IsInvoking("Nope"));
}

TEST_F(SchedulerTest, CallsOfADestroyedComponentAreDropped) {
  timed->Invoke("Ring", 0.1);
  scene().Destroy(timed->gameObject());
  Frames(30);
  EXPECT_TRUE(Events().empty());
  // An empty event list alone would also fit a call that stays queued; the count shows that the
  // scheduler has let go of it.
  EXPECT_EQ(engine().scheduler().PendingCallCount(), 0u);
}

TEST_F(SchedulerTest, RoutineRunsItsFirstSegmentAtOnceThenEachWait) {
  // The first segment runs inside StartRoutine, before any frame. The 1.0 s wait then ends on
  // frame 60, NextFrame one frame later, and Until holds for as long as flag is false.
  timed->StartRoutine("Sequence");
  EXPECT_EQ(Events(), (std::vector<std::string>{"seg0"}));
  Frames(59);
  EXPECT_EQ(Events().size(), 1u);
  Frames(1);
  EXPECT_EQ(Events().back(), "seg1");
  Frames(1);
  EXPECT_EQ(Events().back(), "seg2");
  Frames(10);
  EXPECT_EQ(Events().back(), "seg2") << "the condition is false";
  timed->flag = true;
  Frames(1);
  EXPECT_EQ(Events().back(), "seg3");
  engine().time().SetTimeScale(0); // a realtime wait ignores the pause
  // 30 frames are the 0.5 s of the realtime wait, and they count although the time scale is 0.
  Frames(30);
  EXPECT_EQ(Events().back(), "seg4");
  Frames(1);
  EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, ScaledWaitDoesNotAdvanceWhilePaused) {
  timed->StartRoutine("Sequence");
  engine().time().SetTimeScale(0);
  // 300 frames are 5 s of real time against a scaled wait of 1 s, so a wait that counted real time
  // would show here.
  Frames(300);
  EXPECT_EQ(Events(), (std::vector<std::string>{"seg0"}));
}

TEST_F(SchedulerTest, AwaitingARoutineRunsItToItsEndFirst) {
  timed->StartRoutine("Chain");
  EXPECT_EQ(Events(), (std::vector<std::string>{"outer start", "inner start"}));
  // 30 frames cover the inner wait of 0.5 s; the one after them leaves room for the outer routine
  // to resume.
  Frames(30);
  Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SchedulerTest, UnknownRoutineNameStartsNothing) {
  const sp::RoutineId id = timed->StartRoutine("Missing");
  // An id of 0 means that no routine was started.
  EXPECT_EQ(id.value, 0u);
  EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
  timed->StartRoutine("Ring"); // an operation, but not a routine
  EXPECT_EQ(timed->rings, 0);
}

// One way to end a running routine; the text in how names the case when a check fails.
struct StopCase {
  const char* how;
  std::function<void(Timed&, sp::Scene&)> stop;
};

TEST_F(SchedulerTest, RoutinesStopWithTheirObjectOrOnRequest) {
  const std::vector<StopCase> cases = {
      {"deactivated", [](Timed& t, sp::Scene&) { t.gameObject().SetActive(false); }},
      {"destroyed", [](Timed& t, sp::Scene& s) { s.Destroy(t.gameObject()); }},
      {"stopped", [](Timed& t, sp::Scene&) { t.StopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh object, because the one before it was deactivated or destroyed, or
    // has ticks counted already.
    Load([this](sp::Scene& s) { timed = &s.CreateObject("Timer").AddComponent<Timed>(); });
    timed->StartRoutine(timed->Forever());
    Frames(3);
    const int ticks = timed->ticks;
    // One tick at the start and one for each of the three frames. Asserting it proves that the
    // routine was running before it is stopped.
    ASSERT_EQ(ticks, 4) << c.how;
    c.stop(*timed, scene());
    Frames(1);
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u) << c.how;
    // After Destroy the pointer in timed must not be read, so that case relies on the routine
    // count alone.
    if (std::string(c.how) != "destroyed") {
      Frames(3);
      EXPECT_EQ(timed->ticks, ticks) << c.how;
    }
  }
}

TEST_F(SchedulerTest, DisablingAComponentKeepsItsRoutinesAndCalls) {
  timed->StartRoutine(timed->Forever());
  timed->Invoke("Ring", 0.1);
  timed->SetEnabled(false);
  Frames(10);
  // One tick at the start plus ten frames. The "Ring" call is due at 0.1 s, on frame 6, so it
  // falls inside the same ten frames.
  EXPECT_EQ(timed->ticks, 11);
  EXPECT_EQ(timed->rings, 1);
}

} // namespace
