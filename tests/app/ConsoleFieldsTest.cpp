// get and set through the reflection tables: every field kind, list elements, record fields,
// the `enabled` pseudo-field, object-valued fields, and which component a reference names.

#include <gtest/gtest.h>

#include "app/ConsoleFixture.hpp"

namespace apptest {
namespace {

// Reads and writes component fields by console line, on a scene loaded anew for each test. A
// reference first picks a component, by type alone or by object path and type, and then steps
// through fields and list indexes to a value. Most tests write, read back, and then read a
// neighbour or the whole field to show that nothing else moved. Lines within a test depend on the
// ones before them.
class ConsoleFieldsTest : public ConsoleFixture {
protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    LoadScene();
  }
};

TEST_F(ConsoleFieldsTest, ScalarsReadAndWriteAsJson) {
  // Life takes the largest 32-bit value, 2147483647. Speed is a float, yet 0.1 must read back as
  // 0.1 and not as the longer digits the same float shows once widened to a double; a whole value
  // prints without a decimal point. In the escaped label the console line holds a backslash and an
  // n, not a real line break, so both command and answer stay on one line.
  Expect({
      {"get Console_Probe.Life", "ok 100"},
      {"set Console_Probe.Life -42", "ok"},
      {"get Console_Probe.Life", "ok -42"},
      {"set Console_Probe.Life 2147483647", "ok"},
      {"get Console_Probe.Life", "ok 2147483647"},
      {"get Console_Probe.Speed", "ok 2.5"},
      {"set Console_Probe.Speed 0.39999986", "ok"},
      {"get Console_Probe.Speed", "ok 0.39999986"},
      {"set Console_Probe.Speed 12.4", "ok"},
      {"get Console_Probe.Speed", "ok 12.4"},
      {"set Console_Probe.Speed 1", "ok"}, // a whole number into a real field
      {"get Console_Probe.Speed", "ok 1"},
      {"set Console_Probe.Speed 0.1", "ok"},
      {"get Console_Probe.Speed", "ok 0.1"},
      {"set Console_Probe.Speed -3e-5", "ok"},
      {"get Console_Probe.Speed", "ok -3e-05"},
      {"get Console_Probe.Alive", "ok true"},
      {"set Console_Probe.Alive false", "ok"},
      {"get Console_Probe.Alive", "ok false"},
      {"get Console_Probe.Label", "ok \"Soldier\""},
      {"set Console_Probe.Label \"two words\"", "ok"},
      {"get Console_Probe.Label", "ok \"two words\""},
      {"set Console_Probe.Label \"say \\\"hi\\\"\\n\"", "ok"},
      {"get Console_Probe.Label", "ok \"say \\\"hi\\\"\\n\""},
      {"set Console_Probe.Label \"\"", "ok"},
      {"get Console_Probe.Label", "ok \"\""},
      {"get Console_Probe.Offset", "ok [1,2,3]"},
      {"set Console_Probe.Offset [0.5, -1, 2.25]", "ok"},
      {"get Console_Probe.Offset", "ok [0.5,-1,2.25]"},
  });
}

TEST_F(ConsoleFieldsTest, AWronglyTypedValueIsAnErrorAndLeavesTheFieldAsItWas) {
  // Every group of refused writes ends in a read that must show the starting value. For Offset
  // this means the whole list is checked before anything is stored: [1, 2, "z"] fails on its third
  // element and must not leave the first two behind. `set` is stricter than `call` here, since 2.5
  // is refused for Life while an operation's whole-number argument would be cut to 2.
  Expect({
      {"set Console_Probe.Life \"ten\"", "error"},
      {"set Console_Probe.Life true", "error"},
      {"set Console_Probe.Life 2.5", "error"},        // a real is not silently cut to a whole number
      {"set Console_Probe.Life 3000000000", "error"}, // beyond 32 bits
      {"set Console_Probe.Life null", "error"},
      {"get Console_Probe.Life", "ok 100"},
      {"set Console_Probe.Speed \"fast\"", "error"},
      {"set Console_Probe.Speed [1]", "error"},
      {"set Console_Probe.Speed 1e39", "error"}, // finite, but not as a float
      {"set Console_Probe.Speed -1e300", "error"},
      {"get Console_Probe.Speed", "ok 2.5"},
      {"set Console_Probe.Alive 1", "error"},
      {"set Console_Probe.Alive \"true\"", "error"},
      {"get Console_Probe.Alive", "ok true"},
      {"set Console_Probe.Label 5", "error"},
      {"set Console_Probe.Label Soldier2", "error"}, // a string value is a JSON string
      {"get Console_Probe.Label", "ok \"Soldier\""},
      {"set Console_Probe.Offset [1, 2]", "error"},
      {"set Console_Probe.Offset [1, 2, \"z\"]", "error"},
      {"set Console_Probe.Offset 3", "error"},
      {"set Console_Probe.Offset [0, 1e39, 0]", "error"},
      {"get Console_Probe.Offset", "ok [1,2,3]"},
      {"set Console_Probe.Scores[1] \"x\"", "error"},
      {"get Console_Probe.Scores", "ok [10,20,30]"},
      {"set Console_Probe.Boss.Count 1.5e", "error"}, // not JSON at all
      {"set Console_Probe.Life", "error"},
      {"get Console_Probe.Boss.Count", "ok 3"},
  });
}

TEST_F(ConsoleFieldsTest, ListElementsAndRecordFields) {
  // Writes to one element or one record field are followed by a read of the whole, so a write that
  // landed in a copy would show. Waves holds two records whose Ids lists differ in length, [1] and
  // [4,5,6], so index 2 exists only in the second; setting it to 60 gives [4,5,60].
  Expect({
      {"get Console_Probe.Scores", "ok [10,20,30]"},
      {"get Console_Probe.Scores[0]", "ok 10"},
      {"get Console_Probe.Scores[2]", "ok 30"},
      {"set Console_Probe.Scores[1] 25", "ok"},
      {"get Console_Probe.Scores", "ok [10,25,30]"},
      {"get Console_Probe.Boss", "ok {\"Count\":3,\"Delay\":1.5,\"Ids\":[7,8]}"},
      {"get Console_Probe.Boss.Count", "ok 3"},
      {"set Console_Probe.Boss.Delay 0.75", "ok"},
      {"get Console_Probe.Boss.Delay", "ok 0.75"},
      {"get Console_Probe.Boss.Ids[1]", "ok 8"},
      {"set Console_Probe.Boss.Ids[0] -7", "ok"},
      {"get Console_Probe.Boss", "ok {\"Count\":3,\"Delay\":0.75,\"Ids\":[-7,8]}"},
      {"get Console_Probe.Waves[1].Count", "ok 2"},
      {"get Console_Probe.Waves[0].Delay", "ok 0.5"},
      {"set Console_Probe.Waves[0].Count 9", "ok"},
      {"get Console_Probe.Waves[1].Ids[2]", "ok 6"},
      {"set Console_Probe.Waves[1].Ids[2] 60", "ok"},
      {"get Console_Probe.Waves",
       "ok [{\"Count\":9,\"Delay\":0.5,\"Ids\":[1]},{\"Count\":2,\"Delay\":0.25,\"Ids\":[4,5,60]}]"},
      // The other Console_Probe objects were not touched.
      {"get /Managers/Probe:Console_Probe.Waves[0].Count", "ok 1"},
  });
}

TEST_F(ConsoleFieldsTest, BadIndexesAndBadStepsAreErrors) {
  // Valid indexes run from 0 to one below the size: Scores has three elements, so 2 is the last.
  // The twenty-digit index is larger than any 64-bit number holds and must be refused, not wrapped
  // round to a small one that exists. The last read shows that the refused write to Scores[3]
  // neither added an element nor changed one.
  Expect({
      {"get Console_Probe.Scores[3]", "error"},
      {"set Console_Probe.Scores[3] 1", "error"},
      {"get Console_Probe.Scores[99999999999999999999]", "error"},
      {"get Console_Probe.Scores[-1]", "error"},
      {"get Console_Probe.Scores[x]", "error"},
      {"get Console_Probe.Scores[]", "error"},
      {"get Console_Probe.Scores[1", "error"},
      {"get Console_Probe.Waves[2].Count", "error"},
      {"get Console_Probe.Waves[1].Ids[3]", "error"},
      {"get Console_Probe.Boss.Ids[2]", "error"},
      {"get Console_Probe.Life[0]", "error"},    // not a list
      {"get Console_Probe.Life.Count", "error"}, // not a record
      {"get Console_Probe.Boss.Nope", "error"},
      {"get Console_Probe.Boss.", "error"},
      {"get Console_Probe.Boss[0]", "error"},
      {"get Console_Probe.Scores.Count", "error"},
      {"get Console_Probe.Scores[0]junk", "error"},
      {"get Console_Probe.", "error"},
      {"get .Life", "error"},
      {"get Console_Probe.Life extra", "error"},
      {"get", "error"},
      {"get Console_Probe.Scores", "ok [10,20,30]"},
  });
}

TEST_F(ConsoleFieldsTest, EnabledPseudoFieldSwitchesTheComponent) {
  // The count is read first because frames may already have run while the scene loaded. Five
  // frames with the component off must add nothing and two frames after switching it on must add
  // exactly 2, so the expected answers are built from this number.
  const long ticks = GetInt("Console_Probe.Ticks");
  Expect({
      {"get Console_Probe.enabled", "ok true"},
      {"set Console_Probe.enabled false", "ok"},
      {"get Console_Probe.enabled", "ok false"},
      {"frames 5", "ok"},
      {"get Console_Probe.Ticks", "ok " + std::to_string(ticks)}, // no Update while off
      {"set Console_Probe.enabled 0", "error"},
      {"set Console_Probe.enabled \"true\"", "error"},
      {"get Console_Probe.enabled", "ok false"},
      {"get /Managers/Probe:Console_Probe.enabled", "ok true"},
      {"set Console_Probe.enabled true", "ok"},
      {"frames 2", "ok"},
      {"get Console_Probe.Ticks", "ok " + std::to_string(ticks + 2)},
      {"get /Squad/Soldier:Console_Helper.enabled", "ok true"}, // every component has it
      {"get Console_Probe.enabled.x", "error"},
  });
}

TEST_F(ConsoleFieldsTest, ObjectValuedFieldsAnswerPathsAndTakePaths) {
  // A path carries #n, counted from 0, where siblings share a name: Helper starts at the second
  // Soldier of the first Squad. Names that are unique among their siblings go without it, as in
  // "/Player". The refused writes are each followed by a read showing that the old reference was
  // kept, and null clears the field.
  Expect({
      {"get Console_Probe.Target", "ok \"/Player\""},
      {"get Console_Probe.Helper", "ok \"/Squad#0/Soldier#1\""},
      {"get /Managers/Probe:Console_Probe.Target", "ok null"},
      {"set Console_Probe.Target \"/Squad#1/Soldier\"", "ok"},
      {"get Console_Probe.Target", "ok \"/Squad#1/Soldier\""},
      {"set Console_Probe.Helper \"/Squad#1/Soldier\"", "ok"},
      {"get Console_Probe.Helper", "ok \"/Squad#1/Soldier\""},
      {"get Console_Probe.Helper.Level", "error"}, // a reference is not a record
      // The object must carry a component of the field's type.
      {"set Console_Probe.Helper \"/Player\"", "error"},
      {"get Console_Probe.Helper", "ok \"/Squad#1/Soldier\""},
      {"set Console_Probe.Target \"/Nobody\"", "error"},
      {"set Console_Probe.Target 5", "error"},
      {"get Console_Probe.Target", "ok \"/Squad#1/Soldier\""},
      {"set Console_Probe.Target \"/Hidden/Child\"", "ok"}, // inactive objects are reachable
      {"get Console_Probe.Target", "ok \"/Hidden/Child\""},
      {"set Console_Probe.Target null", "ok"},
      {"get Console_Probe.Target", "ok null"},
  });
}

TEST_F(ConsoleFieldsTest, AFieldReadsNullOnceItsObjectIsDestroyed) {
  // A frame runs after the call so that the destruction is complete before the field is read. The
  // tag count of 0 shows that the object itself is gone and the field was not just cleared, and a
  // position asked through the empty reference is an error.
  Expect({
      {"call Console_Probe.DropTarget", "ok"},
      {"frames 1", "ok"},
      {"get Console_Probe.Target", "ok null"},
      {"count.tag Player", "ok 0"},
      {"pos Console_Probe.Target", "error"},
  });
}

TEST_F(ConsoleFieldsTest, TypeMeansTheSharedInstanceElseTheFirstLiveOne) {
  // Each component starts with a different Life, so the number tells which one answered: 100 is
  // the shared instance on /Managers/Main, 1 is /Managers/Probe and 5 is /Hidden/Child. Writing 9
  // by path leaves the shared one at 100, and writing 8 by type reaches Main only. After Vanish
  // and a frame, the type alone answers 9, the value written to /Managers/Probe earlier, while the
  // path to Main finds no component.
  Expect({
      {"get Console_Probe.Life", "ok 100"}, // the shared instance, not the first created
      {"get /Managers/Probe:Console_Probe.Life", "ok 1"},
      {"get /Managers/Main:Console_Probe.Life", "ok 100"},
      {"get /Hidden/Child:Console_Probe.Life", "ok 5"}, // a path reaches inactive objects
      {"set /Managers/Probe:Console_Probe.Life 9", "ok"},
      {"get /Managers/Probe:Console_Probe.Life", "ok 9"},
      {"get Console_Probe.Life", "ok 100"},
      {"set Console_Probe.Life 8", "ok"},
      {"get /Managers/Main:Console_Probe.Life", "ok 8"},
      {"get /Managers/Probe:Console_Probe.Life", "ok 9"},
      // No shared instance: the first in creation order.
      {"get Console_Helper.Level", "ok 1"},
      {"get /Squad#1/Soldier:Console_Helper.Level", "ok 2"},
      {"get /Squad/Soldier#2:Console_Helper.Level", "ok 4"},
      {"get /Player:Console_Probe.Life", "error"},
      {"get /Nobody:Console_Probe.Life", "error"},
      {"get /Managers/Probe:Nobody.Life", "error"},
      {"get /Managers/Probe:Console_Probe.Nobody", "error"},
      {"get /Managers/Probe.Life", "error"}, // a path needs a colon before the type
      // Once the shared instance is gone, the first live one answers.
      {"call Console_Probe.Vanish", "ok"},
      {"frames 1", "ok"},
      {"get Console_Probe.Life", "ok 9"},
      {"get /Managers/Main:Console_Probe.Life", "error"},
  });
}

} // namespace
} // namespace apptest
