// Saved progress (pref.*), the debug log (log.*), the application state (app.*) and quit.

#include <gtest/gtest.h>

#include "app/ConsoleFixture.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"

namespace apptest {
namespace {

// The scene is not loaded here, as preferences and quit do not need it; the log and pause tests
// call LoadScene themselves.
class ConsoleServicesTest : public ConsoleFixture {};

// The tag in the answer is the stored type, so 3 written as a float comes back under "float"
// although it looks like an integer. Low and High are the two ends of the 32-bit range, and
// 0.39999986 checks that a float's digits survive the round trip.
TEST_F(ConsoleServicesTest, PrefsKeepTheirTypeAndAnswerTaggedValues) {
  Expect({
      {"pref.get Score", "ok null"},
      {"pref.has Score", "ok false"},
      {"pref.set int Score 500", "ok"},
      {"pref.get Score", "ok {\"int\":500}"},
      {"pref.has Score", "ok true"},
      {"pref.get \"Score\"", "ok {\"int\":500}"},
      {"pref.set int Neg -5", "ok"},
      {"pref.get Neg", "ok {\"int\":-5}"},
      {"pref.set int Low -2147483648", "ok"},
      {"pref.get Low", "ok {\"int\":-2147483648}"},
      {"pref.set int High 2147483647", "ok"},
      {"pref.get High", "ok {\"int\":2147483647}"},
      {"pref.set float Volume 2.5", "ok"},
      {"pref.get Volume", "ok {\"float\":2.5}"},
      {"pref.set float Odd 0.39999986", "ok"},
      {"pref.get Odd", "ok {\"float\":0.39999986}"},
      {"pref.set float Whole 3", "ok"},
      {"pref.get Whole", "ok {\"float\":3}"},
      {"pref.set string State \"Playing\"", "ok"},
      {"pref.get State", "ok {\"string\":\"Playing\"}"},
      {"pref.set string Motto \"two words \\\"quoted\\\"\"", "ok"},
      {"pref.get Motto", "ok {\"string\":\"two words \\\"quoted\\\"\"}"},
      {"pref.set string \"a key\" \"v\"", "ok"},
      {"pref.get \"a key\"", "ok {\"string\":\"v\"}"},
      {"pref.has \"a key\"", "ok true"},
      // Writing with another type replaces the value.
      {"pref.set string Score \"five\"", "ok"},
      {"pref.get Score", "ok {\"string\":\"five\"}"},
  });
  // What the console wrote is what the game reads.
  EXPECT_EQ(sp::Prefs::Bound()->GetInt("High"), 2147483647);
  EXPECT_FLOAT_EQ(sp::Prefs::Bound()->GetFloat("Volume"), 2.5f);
  // This key first held the integer 500, so the game side also sees the later string in its place.
  EXPECT_EQ(sp::Prefs::Bound()->GetString("Score"), "five");
}

// Score starts at 7 and must still be the integer 7 after the run of rejected writes. Big was
// never set, so it shows that a failed first write does not create the key. For the floats, 1e39
// fits a double but exceeds the float limit of about 3.4e38, while 1e999 exceeds a double too.
TEST_F(ConsoleServicesTest, BadPrefWritesAreErrorsAndStoreNothing) {
  Expect({
      {"pref.set int Score 7", "ok"},
      {"pref.set int Score 2147483648", "error"},
      {"pref.set int Score -2147483649", "error"},
      {"pref.set int Score 2.5", "error"},
      {"pref.set int Score \"7\"", "error"},
      {"pref.set int Score [7]", "error"},
      {"pref.set float Score \"x\"", "error"},
      {"pref.set string Score 5", "error"},
      {"pref.set string Score bare", "error"},
      {"pref.set string Score \"open", "error"},
      {"pref.set bool Score true", "error"},
      {"pref.set int Score", "error"},
      {"pref.set int", "error"},
      {"pref.get Score", "ok {\"int\":7}"},
      {"pref.set int Big 2147483648", "error"},
      {"pref.has Big", "ok false"},
      {"pref.get Big", "ok null"},
      {"pref.get", "error"},
      {"pref.has", "error"},
      {"pref.get a b", "error"},
      // Beyond a float's range, and a number no type holds.
      {"pref.set float Volume 1e39", "error"},
      {"pref.set float Volume 1e999", "error"},
      {"pref.has Volume", "ok false"},
  });
  // A value over the store's size limit was once answered ok and lost on the next start.
  const std::string huge(sp::KeyValueStore::kMaxValueBytes + 1, 'x');
  // One byte over the limit is enough to be refused. The filler needs no JSON escapes, so the text
  // between the quotes is as long as the value.
  EXPECT_EQ(Ask("pref.set string Score \"" + huge + "\"").rfind("error a string value is at most", 0), 0u);
  EXPECT_EQ(Ask("pref.get Score"), "ok {\"int\":7}");
  // The same one-over test for the key, with a value that would be valid by itself.
  EXPECT_EQ(Ask("pref.set int " + std::string(sp::KeyValueStore::kMaxKeyBytes + 1, 'k') + " 1").rfind("error", 0), 0u);
}

// log.count counts the lines that contain the text, not just equal ones, so "alpha" rises to 2
// once "alpha again" is written. The single "loaded" line depends on the fixture clearing the
// history before each test.
TEST_F(ConsoleServicesTest, LogLastAndCountReadTheDebugLog) {
  LoadScene();
  Expect({
      {"call Console_Probe.Say \"alpha\"", "ok"},
      {"call Console_Probe.Say \"beta gamma\"", "ok"},
      {"call Console_Probe.Say \"say \\\"hi\\\"\"", "ok"},
      {"log.last 1", "ok [\"say \\\"hi\\\"\"]"},
      {"log.last 3", "ok [\"alpha\",\"beta gamma\",\"say \\\"hi\\\"\"]"}, // oldest first
      {"log.last 0", "ok []"},
      {"log.count \"alpha\"", "ok 1"},
      {"log.count \"beta gamma\"", "ok 1"},
      {"log.count \"scene 7 (ConsoleTest) loaded\"", "ok 1"},
      {"log.count \"never written\"", "ok 0"},
      {"call Console_Probe.Say \"alpha again\"", "ok"},
      {"log.count \"alpha\"", "ok 2"},
      {"log.count alpha", "error"}, // TEXT is a JSON string
      {"log.count", "error"},
      {"log.last -1", "error"},
      {"log.last x", "error"},
      {"log.last", "error"},
  });
  // log.last never answers more lines than there are.
  const std::string all = Ask("log.last 1000000");
  EXPECT_EQ(all.rfind("ok [", 0), 0u) << all;
  // The closing bracket in the pattern ties the text to the end of the list, so it must be the
  // newest line. The rejected log commands sent after it must therefore leave nothing in the
  // history.
  EXPECT_NE(all.find("\"alpha again\"]"), std::string::npos) << all;
}

// Pauses counts calls of both kinds: 1 after the pause and 2 after the resume, with the three
// frames between adding none. Probe is read by path to show that the call reaches more than the
// shared instance. The forms with an extra word must fail without notifying the components, so the
// count stays at 2.
TEST_F(ConsoleServicesTest, PauseAndResumeReachEveryWokenComponent) {
  LoadScene();
  Expect({
      {"get Console_Probe.Pauses", "ok 0"},
      {"app.pause", "ok"},
      {"get Console_Probe.Paused", "ok true"},
      {"get Console_Probe.Pauses", "ok 1"},
      {"get /Managers/Probe:Console_Probe.Paused", "ok true"},
      {"frames 3", "ok"},
      {"app.resume", "ok"},
      {"get Console_Probe.Paused", "ok false"},
      {"get Console_Probe.Pauses", "ok 2"},
      {"get /Managers/Probe:Console_Probe.Pauses", "ok 2"},
      {"app.pause now", "error"},
      {"app.resume now", "error"},
      {"get Console_Probe.Pauses", "ok 2"},
  });
}

// The command raises a request that the host can poll and still returns its answer; it does not
// end the process. The console is new for each test, so the flag starts out false.
TEST_F(ConsoleServicesTest, QuitAnswersOkAndAsksToStop) {
  EXPECT_FALSE(console_->QuitRequested());
  Expect({{"quit", "ok"}});
  EXPECT_TRUE(console_->QuitRequested());
}

} // namespace
} // namespace apptest
