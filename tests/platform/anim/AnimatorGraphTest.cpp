// Reading animator graphs: what a well-formed file holds, and errors that name the file and
// the place of each problem.

#include <gtest/gtest.h>

#include "anim/AnimatorGraph.hpp"
#include "core/GameObject.hpp"

namespace {

// One graph uses the main features of the format together, and the checks then read them back
// piece by piece. Sizes are asserted before elements are indexed, so a short list ends the test
// instead of reading past its end.
TEST(AnimatorGraphTest, ReadsParametersStatesTransitionsAndSortedEvents) {
  std::string error;
  auto g = sp::AnimatorGraph::Parse(R"({
    "parameters": [{"name": "Walk", "type": "bool", "default": true}, {"name": "Weapons", "type": "int", "default": 2},
                   {"name": "Blend", "type": "float", "default": 0.5}, {"name": "Hit", "type": "trigger"}],
    "defaultState": "Walk",
    "states": [
      {"name": "Idle", "clip": "idle_clip", "length": 2, "loop": true, "speed": 1.5,
       "events": [{"time": 1.5, "op": "Late", "arg": "s"}, {"time": 0.25, "op": "Early", "arg": 3}, {"time": 1, "op": "Mid", "arg": 0.5}],
       "transitions": [{"to": "Walk", "exitTime": 0.5, "conditions": [{"parameter": "Walk", "value": true}]}]},
      {"name": "Walk", "length": 1}
    ],
    "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "Hit"}]},
                    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Weapons", "mode": "greater", "value": 1}]}]
  })",
                                    "graph.json", error);
  ASSERT_TRUE(g) << error;
  ASSERT_EQ(g->parameters().size(), 4u);
  EXPECT_TRUE(g->parameters()[0].defaultBool);
  EXPECT_EQ(g->parameters()[1].defaultInt, 2);
  EXPECT_FLOAT_EQ(g->parameters()[2].defaultFloat, 0.5f);
  EXPECT_EQ(g->parameters()[3].type, sp::AnimatorParamType::Trigger);
  // Walk is the second state in the file, so this fails if the parser ignores "defaultState" and
  // simply takes the first.
  EXPECT_EQ(g->defaultState(), g->FindState("Walk"));

  const sp::AnimatorState& idle = g->states()[0];
  EXPECT_EQ(idle.clip, "idle_clip");
  EXPECT_TRUE(idle.loop);
  EXPECT_FLOAT_EQ(idle.speed, 1.5f);
  // The file lists the events at 1.5, 0.25 and 1 seconds. After parsing they stand in time order:
  // Early, Mid, Late. The arguments keep their kinds, as a whole number, a float and a string.
  ASSERT_EQ(idle.events.size(), 3u);
  EXPECT_EQ(idle.events[0].op, "Early");
  EXPECT_EQ(idle.events[0].arg, sp::Value(3));
  EXPECT_EQ(idle.events[1].arg, sp::Value(0.5f));
  EXPECT_EQ(idle.events[2].arg, sp::Value("s"));
  ASSERT_EQ(idle.transitions.size(), 1u);
  // The exit time is optional, so it has to be present before it is dereferenced on the next line.
  ASSERT_TRUE(idle.transitions[0].exitTime);
  EXPECT_DOUBLE_EQ(*idle.transitions[0].exitTime, 0.5);
  EXPECT_EQ(g->states()[1].clip, "Walk"); // the clip defaults to the state's name
  // Walk declares no transitions of its own. This one comes from the graph's top-level list, where
  // "from": "Walk" files it under that state, while "from": "any" goes to anyStateTransitions.
  ASSERT_EQ(g->states()[1].transitions.size(), 1u);
  EXPECT_EQ(g->states()[1].transitions[0].conditions[0].mode, sp::ConditionMode::Greater);
  ASSERT_EQ(g->anyStateTransitions().size(), 1u);
  // The Hit condition gives neither a mode nor a value. For a trigger that is enough, and it is
  // read as Set.
  EXPECT_EQ(g->anyStateTransitions()[0].conditions[0].mode, sp::ConditionMode::Set);
  EXPECT_EQ(g->FindParameter("Nope"), -1);
}

// One malformed graph and a piece of the message it must produce. The text is a std::string
// because some rows are joined together at run time.
struct BadGraph {
  std::string text;
  const char* expected; // the error must contain this
};

// n events of one clip, as JSON list items.
std::string Events(int n) {
  // A comma goes before each item except the first, so the list can be placed straight between
  // brackets. The events share a valid time of 0.5, so with 257 of them the count is the sole
  // thing wrong, one above the limit of 256.
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(i ? "," : "") + R"({"time": 0.5, "op": "X"})";
  return out;
}

TEST(AnimatorGraphTest, MalformedGraphsNameTheFileAndThePlace) {
  // The start of a graph that breaks off inside the conditions list of state D. A row puts "{" in
  // front, adds its conditions and closes the rest with ]}]}]}: conditions, transition,
  // transitions, state, states, graph. D is the fourth state, so errors inside it name states[3].
  const std::string states4 = R"("parameters": [{"name": "Walk", "type": "bool"}, {"name": "Fire", "type": "trigger"}],
    "states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}, {"name": "C", "length": 1},
               {"name": "D", "length": 1, "transitions": [{"to": "A", "conditions": [)";
  // Rows go from broken JSON through wrong shapes and ranges to names that do not resolve. The
  // large numbers test two different limits. 1e39 fits a double but not a float, so it is refused
  // at its field. 1e999 does not even fit a double, so the error gives line and column instead;
  // its first digit is the 37th character, counting from 1.
  const std::vector<BadGraph> cases = {
      {R"({"states": [{"name": "A", "length": 1})", "bad.json: not valid JSON at byte"},
      {"[1, 2]", "bad.json: the top level must be an object, got array"},
      {R"({"parameters": []})", "bad.json: missing \"states\""},
      {R"({"states": []})", "bad.json: states: a graph needs at least one state"},
      {R"({"states": [{"name": "A"}]})", "bad.json: states[0]: missing \"length\""},
      {R"({"states": [{"name": "A", "length": 0}]})",
       "states[0].length: a clip length must lie within 0.001 to 3600 seconds"},
      // A loop this short would cross millions of events in one frame.
      {R"({"states": [{"name": "A", "length": 1e-300}]})", "states[0].length: a clip length must lie within"},
      {R"({"states": [{"name": "A", "length": 1e999}]})", "bad.json: number too large (1e999) at line 1, column 37"},
      {R"({"states": [{"name": "A", "length": 1, "speed": 1e39}]})", "states[0].speed: number out of range"},
      {R"({"states": [{"name": "A", "length": 1, "speed": 1000}]})",
       "states[0].speed: a state speed lies within 0 to 100"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "op": "X", "arg": -1e39}]}]})",
       "states[0].events[0].arg: number out of range"},
      {R"({"parameters": [{"name": "P", "type": "float", "default": 1e39}], "states": [{"name": "A", "length": 1}]})",
       "parameters[0].default: number out of range"},
      {R"({"states": [{"name": "A", "length": 1, "events": [)" + Events(257) + "]}]}",
       "states[0].events: 257 events; a state holds at most 256"},
      {R"({"states": [{"name": "A", "length": "long"}]})", "states[0].length: expected a number, got string"},
      {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
       "states[1].name: state \"A\" is declared twice"},
      {R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A", "length": 1}]})",
       "parameters[0].type: unknown parameter type \"vector\""},
      {R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "states": [{"name": "A", "length": 1}]})",
       "parameters[0].default: expected a whole number, got 1.5"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "op": "X"}]}]})",
       "states[0].events[0].time: event time 1.5 lies outside the clip"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "op": "X", "arg": [1]}]}]})",
       "states[0].events[0].arg: an event argument is a number or a string"},
      {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "Nowhere", "exitTime": 1}]}]})",
       "states[0].transitions[0].to: unknown state \"Nowhere\""},
      {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "A"}]}]})",
       "states[0].transitions[0]: a transition needs conditions or an exit time"},
      {(std::string("{") + states4 + R"({"parameter": "Walk", "value": true}, {"parameter": "X", "value": 1}]}]}]})"),
       "bad.json: states[3].transitions[0].conditions[1]: unknown parameter \"X\""},
      {(std::string("{") + states4 + R"({"parameter": "Walk", "mode": "greater", "value": true}]}]}]})"),
       "states[3].transitions[0].conditions[0].mode: mode \"greater\" does not apply to the bool parameter \"Walk\""},
      {(std::string("{") + states4 + R"({"parameter": "Fire", "mode": "equals", "value": true}]}]}]})"),
       "states[3].transitions[0].conditions[0].mode: mode \"equals\" does not apply to the trigger parameter \"Fire\""},
      {(std::string("{") + states4 + R"({"parameter": "Walk"}]}]}]})"),
       "states[3].transitions[0].conditions[0]: missing \"value\""},
      {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
       "transitions[0].from: unknown state \"Z\""},
      {R"({"states": [{"name": "A", "length": 1}], "defaultState": "Q"})", "defaultState: unknown state \"Q\""},
  };
  for (const BadGraph& c : cases) {
    std::string error;
    auto g = sp::AnimatorGraph::Parse(c.text, "bad.json", error);
    EXPECT_FALSE(g) << c.text;
    // rfind with position 0 matches at the very start or not at all. Rows whose expected text
    // leaves out the file name are therefore still held to beginning with it.
    EXPECT_TRUE(error.rfind("bad.json: ", 0) == 0) << error;
    // The expected text may stand anywhere in the message, so a row can quote just the place and
    // the reason.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

TEST(AnimatorGraphTest, AMissingFileIsNamedInTheError) {
  std::string error;
  // Load reports failure as Parse does, with a null graph and the reason in error, here starting
  // with the path it was given.
  EXPECT_FALSE(sp::AnimatorGraph::Load("/no/such/dir/soldier.json", error));
  EXPECT_NE(error.find("/no/such/dir/soldier.json: cannot open"), std::string::npos) << error;
}

} // namespace
