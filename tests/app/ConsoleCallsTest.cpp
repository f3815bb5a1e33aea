// call: operations by name with JSON arguments converted like named messages, and routines
// started by call that resume on the virtual clock.

#include <gtest/gtest.h>

#include "app/ConsoleFixture.hpp"

namespace apptest {
namespace {

// Sends `call` lines to the probe components of a loaded scene and judges what each operation did
// by reading fields back with `get`. The scene is loaded anew for each test, but the lines inside
// one test run in order on the same objects, so each expected value builds on the lines before it.
class ConsoleCallsTest : public ConsoleFixture {
protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    LoadScene();
  }
};

TEST_F(ConsoleCallsTest, ArgumentsAreConvertedAndARealTruncatesTowardZero) {
  // Life starts at 100 and Hit subtracts: 30 leaves 70, 10.9 becomes 10 and leaves 60, -2.7
  // becomes -2 and raises it to 62. The last three lines hit the component at /Managers/Probe,
  // whose Life starts at 1, and show that the shared instance keeps its 7.
  Expect({
      {"call Console_Probe.Hit 30", "ok"},
      {"get Console_Probe.Life", "ok 70"},
      {"call Console_Probe.Hit 10.9", "ok"},
      {"get Console_Probe.Life", "ok 60"},
      {"call Console_Probe.Hit -2.7", "ok"}, // -2, not -3
      {"get Console_Probe.Life", "ok 62"},
      {"call Console_Probe.Hit 0.999", "ok"},
      {"get Console_Probe.Life", "ok 62"},
      {"call Console_Probe.Reset", "ok"},
      {"get Console_Probe.Life", "ok 100"},
      {"call Console_Probe.Rename \"Ann Lee\" 42", "ok"},
      {"get Console_Probe.Label", "ok \"Ann Lee\""},
      {"get Console_Probe.Life", "ok 42"},
      {"call Console_Probe.Rename \"Bo\" 7.5", "ok"},
      {"get Console_Probe.Life", "ok 7"},
      {"call /Managers/Probe:Console_Probe.Hit 1", "ok"},
      {"get /Managers/Probe:Console_Probe.Life", "ok 0"},
      {"get Console_Probe.Life", "ok 7"},
  });
}

TEST_F(ConsoleCallsTest, BadCallsAreErrorsAndChangeNothing) {
  // 3000000000 does not fit in 32 bits, and Rename 42 "Ann" has its two arguments swapped. The
  // closing reads show that no refused call ran in part.
  Expect({
      {"call Console_Probe.Hit", "error"},
      {"call Console_Probe.Hit 1 2", "error"},
      {"call Console_Probe.Hit \"ten\"", "error"},
      {"call Console_Probe.Hit true", "error"},
      {"call Console_Probe.Hit null", "error"},
      {"call Console_Probe.Hit 3000000000", "error"},
      {"call Console_Probe.Hit {\"a\":1}", "error"},
      {"call Console_Probe.Hit 5x", "error"},
      {"call Console_Probe.Reset 1", "error"},
      {"call Console_Probe.Rename 42 \"Ann\"", "error"},
      {"call Console_Probe.Rename \"Ann\"", "error"},
      {"call Console_Probe.Life", "error"}, // a field is not an operation
      {"call Console_Probe.Nobody", "error"},
      {"call Nobody.Hit 1", "error"},
      {"call Console_Probe", "error"},
      {"call", "error"},
      {"call /Player:Console_Probe.Hit 1", "error"},
      {"get Console_Probe.Life", "ok 100"},
      {"get Console_Probe.Label", "ok \"Soldier\""},
  });
}

TEST_F(ConsoleCallsTest, ARoutineStartedByCallRunsItsFirstPartAtOnceAndResumesAfterItsWait) {
  // Countdown sets Phase to 1 before its wait and to 2 after one second of virtual time. Phase
  // goes back to 0 in between so that the second run's 1 cannot be left over from the first.
  Expect({
      {"get Console_Probe.Phase", "ok 0"},
      {"call Console_Probe.Countdown", "ok"},
      {"get Console_Probe.Phase", "ok 1"},
      {"advance 1", "ok"},
      {"get Console_Probe.Phase", "ok 2"},
      // Not a frame early.
      {"set Console_Probe.Phase 0", "ok"},
      {"call Console_Probe.Countdown", "ok"},
      {"advance 0.95", "ok"},
      {"get Console_Probe.Phase", "ok 1"},
      {"advance 0.05", "ok"},
      {"get Console_Probe.Phase", "ok 2"},
  });
}

TEST_F(ConsoleCallsTest, RoutineWaitsFollowTheTimeScale) {
  // `advance` counts unscaled time: at scale 0.5 one second gives the routine only half of its
  // wait, so it needs two. At scale 0 three seconds add nothing, yet the routine stays pending and
  // finishes one second after the scale returns to 1.
  Expect({
      {"timescale 0.5", "ok 0.5"},
      {"call Console_Probe.Countdown", "ok"},
      {"advance 1", "ok"},
      {"get Console_Probe.Phase", "ok 1"},
      {"advance 1", "ok"},
      {"get Console_Probe.Phase", "ok 2"},
      {"set Console_Probe.Phase 0", "ok"},
      {"timescale 0", "ok 0"},
      {"call Console_Probe.Countdown", "ok"},
      {"advance 3", "ok"},
      {"get Console_Probe.Phase", "ok 1"},
      {"timescale 1", "ok 1"},
      {"advance 1", "ok"},
      {"get Console_Probe.Phase", "ok 2"},
  });
}

TEST_F(ConsoleCallsTest, ARoutineCannotStartOnAnInactiveObject) {
  // Phase still at 0 shows the call is refused before the routine's first part, not merely left
  // unresumed.
  Expect({
      {"call /Hidden/Child:Console_Probe.Countdown", "error"},
      {"get /Hidden/Child:Console_Probe.Phase", "ok 0"},
      {"advance 2", "ok"},
      {"get /Hidden/Child:Console_Probe.Phase", "ok 0"},
      // A plain operation still runs there, as a message would.
      {"call /Hidden/Child:Console_Probe.Hit 1", "ok"},
      {"get /Hidden/Child:Console_Probe.Life", "ok 4"},
  });
}

// Resuming it would write into freed memory; the sanitizer build catches that.
TEST_F(ConsoleCallsTest, ARoutineOfADestroyedComponentNeverResumes) {
  // Countdown has to come first, so that a routine is waiting when Vanish destroys its component;
  // advancing 2 seconds then passes the moment it would have resumed.
  Expect({
      {"call /Managers/Probe:Console_Probe.Countdown", "ok"},
      {"call /Managers/Probe:Console_Probe.Vanish", "ok"},
      {"advance 2", "ok"},
      {"objects Console_Probe", "ok [\"/Managers/Main\"]"},
      {"get Console_Probe.Phase", "ok 0"}, // the shared instance ran nothing either
  });
}

} // namespace
} // namespace apptest
