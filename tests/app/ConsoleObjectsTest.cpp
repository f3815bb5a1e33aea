// Object commands: active flags, positions and scale, counts by tag and name, and the list of
// objects carrying a component type.

#include <gtest/gtest.h>

#include "app/ConsoleFixture.hpp"

namespace apptest {
namespace {

class ConsoleObjectsTest : public ConsoleFixture {
protected:
  // The scene is loaded anew for each test, so flags and positions changed by one script do not
  // reach the next. If LoadScene fails its assertion, GoogleTest skips the test body.
  void SetUp() override {
    ConsoleFixture::SetUp();
    LoadScene();
  }
};

// The rows run in order and build on each other. Switching /Hidden on makes its child active
// without touching the child, whose own flag was on from the start; switching /Squad off does the
// reverse to its soldiers.
TEST_F(ConsoleObjectsTest, ActiveReadsTheHierarchyAndActiveSelfTheOwnFlag) {
  Expect({
      {"active /Player", "ok true"},
      {"active /Hidden", "ok false"},
      {"active.self /Hidden", "ok false"},
      {"active /Hidden/Child", "ok false"},
      {"active.self /Hidden/Child", "ok true"},
      {"active /Squad/Soldier#2", "ok false"},
      {"active.self /Squad/Soldier#2", "ok false"},
      {"active \"/Squad#1/Soldier\"", "ok true"}, // an OBJ may be a JSON string
      {"active Console_Probe.Target", "ok true"}, // or a field holding an object
      {"active Console_Probe.Helper", "ok true"}, // or a component
      {"setactive /Hidden true", "ok"},
      {"active /Hidden/Child", "ok true"},
      {"setactive /Squad false", "ok"},
      {"active /Squad/Soldier", "ok false"},
      {"active.self /Squad/Soldier", "ok true"},
      {"active Console_Probe.Helper", "ok false"},
      {"setactive /Squad true", "ok"},
      {"active /Squad/Soldier#1", "ok true"},
      {"active /Squad/Soldier#2", "ok false"}, // its own flag is still off
  });
}

// Numbering starts at 0, so with two roots named Squad the suffix #2 is one past the end, as #3 is
// for three soldiers. The builder sets Target on Main alone, which leaves the one on Probe null.
// The last row checks that the rejected setactive lines left the flag as it was.
TEST_F(ConsoleObjectsTest, BadObjectReferencesAreErrors) {
  Expect({
      {"active /Nobody", "error"},
      {"active /Squad/Nobody", "error"},
      {"active /Squad#2", "error"},
      {"active /Squad/Soldier#3", "error"},
      {"active Squad", "error"},
      {"active /", "error"},
      {"active //Squad", "error"},
      {"active /Squad/", "error"},
      {"active Console_Probe.Life", "error"}, // not an object
      {"active Console_Probe.enabled", "error"},
      {"active /Managers/Probe:Console_Probe.Target", "error"}, // null
      {"active", "error"},
      {"setactive /Hidden yes", "error"},
      {"setactive /Hidden 1", "error"},
      {"setactive /Hidden", "error"},
      {"setactive /Nobody true", "error"},
      {"active /Hidden", "ok false"},
  });
}

// After the move to world (0,1,0) the soldier's local position has to be (-5,0.5,0), because its
// parent sits at (10,0,0) with scale 2. Its scale reads 1 although the parent's is 2. The closing
// row repeats an earlier answer to show that the rejected moves changed nothing.
TEST_F(ConsoleObjectsTest, PosIsWorldMoveSetsWorldScaleIsLocal) {
  Expect({
      {"pos /Player", "ok [1,2,3]"},
      {"scale /Player", "ok [2,2,2]"},
      {"pos /Squad/Soldier", "ok [12,0,0]"}, // (10,0,0) + 2 x (1,0,0)
      {"scale /Squad/Soldier", "ok [1,1,1]"},
      {"move /Squad/Soldier 0 1 0", "ok"},
      {"pos /Squad/Soldier", "ok [0,1,0]"},
      {"move /Player 0.1 -2.5 1e3", "ok"},
      {"pos /Player", "ok [0.1,-2.5,1000]"},
      {"pos Console_Probe.Target", "ok [0.1,-2.5,1000]"},
      {"move /Hidden/Child 4 5 6", "ok"}, // inactive objects move too
      {"pos /Hidden/Child", "ok [4,5,6]"},
      {"move /Player 1 2", "error"},
      {"move /Player 1 2 3 4", "error"},
      {"move /Player a b c", "error"},
      {"move /Player \"1\" 2 3", "error"},
      {"move /Nobody 1 2 3", "error"},
      {"pos /Nobody", "error"},
      {"pos", "error"},
      {"scale /Player /Squad", "error"},
      {"pos /Player", "ok [0.1,-2.5,1000]"},
  });
}

// Switching the first Squad off takes soldiers 1, 3 and 4 out of the count and leaves the one
// under the second Squad, hence 4 becomes 1. An unknown tag is a valid question with the answer 0,
// not an error.
TEST_F(ConsoleObjectsTest, CountsSeeActiveObjectsOnly) {
  Expect({
      {"count.tag Enemy", "ok 3"}, // the fourth soldier is switched off
      {"count.tag \"Enemy\"", "ok 3"},
      {"count.tag Player", "ok 1"},
      {"count.tag Nobody", "ok 0"},
      {"count.name Soldier", "ok 3"},
      {"count.name Squad", "ok 2"},
      {"count.name Child", "ok 0"}, // under an inactive parent
      {"count.name Probe", "ok 1"},
      {"setactive /Squad/Soldier#2 true", "ok"},
      {"count.tag Enemy", "ok 4"},
      {"setactive /Squad false", "ok"},
      {"count.tag Enemy", "ok 1"},
      {"count.name Soldier", "ok 1"},
      {"setactive /Hidden true", "ok"},
      {"count.name Child", "ok 1"},
      {"count.tag", "error"},
      {"count.name a b", "error"},
  });
}

// A suffix appears only where siblings share a name: the second Squad's lone soldier has none,
// while the first Squad's soldiers are numbered. Unlike an unknown tag in count.tag, an unknown
// type is an error.
TEST_F(ConsoleObjectsTest, ObjectsListsActiveCarriersInCreationOrderWithUniquePaths) {
  Expect({
      // Creation order, not tree order: /Squad#1/Soldier was made before /Squad/Soldier#1.
      {"objects Console_Helper", "ok [\"/Squad#0/Soldier#0\",\"/Squad#1/Soldier\",\"/Squad#0/Soldier#1\"]"},
      {"objects Console_Probe", "ok [\"/Managers/Probe\",\"/Managers/Main\"]"},
      {"setactive /Hidden true", "ok"},
      {"setactive /Squad/Soldier#2 true", "ok"},
      {"objects Console_Helper",
       "ok "
       "[\"/Squad#0/Soldier#0\",\"/Squad#1/Soldier\",\"/Squad#0/Soldier#1\",\"/Squad#0/Soldier#2\",\"/Hidden/Child\"]"},
      {"setactive /Squad false", "ok"},
      {"objects Console_Helper", "ok [\"/Squad#1/Soldier\",\"/Hidden/Child\"]"},
      {"objects Nobody", "error"},
      {"objects", "error"},
      {"objects Console_Helper Console_Probe", "error"},
  });
}

// Levels 1 to 5 were given out in creation order, which is also the order of the list, so the
// running counter doubles as the expected Level.
TEST_F(ConsoleObjectsTest, EveryListedPathLeadsBackToItsObject) {
  Ask("setactive /Hidden true");
  Ask("setactive /Squad/Soldier#2 true");
  const std::string listed = Ask("objects Console_Helper");
  ASSERT_EQ(listed.rfind("ok [", 0), 0u) << listed;
  int checked = 0;
  // Steps from one opening quote to the next: find the closing quote, then search just past it.
  // This relies on the paths holding no quotes themselves.
  for (std::size_t at = listed.find('"'); at != std::string::npos;
       at = listed.find('"', listed.find('"', at + 1) + 1)) {
    // With the opening quote at 4 and the closing one at 7, the length is 7 - 4 - 1 = 2
    // characters.
    const std::string path = listed.substr(at + 1, listed.find('"', at + 1) - at - 1);
    EXPECT_EQ(Ask("get " + path + ":Console_Helper.Level"), "ok " + std::to_string(++checked)) << path;
  }
  // Without this an empty list would pass, since the loop would check nothing. It also catches a
  // setactive above that did not work, as those answers are not looked at.
  EXPECT_EQ(checked, 5);
}

} // namespace
} // namespace apptest
