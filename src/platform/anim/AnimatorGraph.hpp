#pragma once
// An animator graph: parameters, states (each playing one clip) and the transitions between
// them, read from a JSON file under content/. Parsed once and shared by every animator that
// uses it; it never changes after loading.
//
// File shape:
//   { "parameters": [ {"name": "Walk", "type": "bool"|"int"|"float"|"trigger", "default": false} ],
//     "defaultState": "Idle",                       (optional; the first state otherwise)
//     "states": [ { "name": "Idle", "clip": "idle", "length": 1.2, "loop": true, "speed": 1,
//                   "events": [ {"time": 0.5, "op": "Call_Player_Pistol_Muzzle", "arg": 1} ],
//                   "transitions": [ {"to": "Walk", "exitTime": 0.9,
//                                     "conditions": [ {"parameter": "Walk", "mode": "equals", "value": true} ]} ] } ],
//     "transitions": [ {"from": "any"|"StateName", "to": "Die", "conditions": [ {"parameter": "Dead"} ]} ] }
// Condition modes: bool equals/notEqual; int and float equals/notEqual/greater/less; trigger
// set (the default for triggers). An event's "arg" is optional: a whole number, a real
// number or a string.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "anim/ClipEvent.hpp"

namespace sp {

// The kind of value an animator parameter holds.
enum class AnimatorParamType { Bool, Int, Float, Trigger };

// How a condition compares its parameter with its threshold.
enum class ConditionMode { Equals, NotEqual, Greater, Less, Set };

// A named parameter with its starting value.
struct AnimatorParam {
  std::string name;
  AnimatorParamType type = AnimatorParamType::Bool;
  bool defaultBool = false;
  int defaultInt = 0;
  float defaultFloat = 0;
};

// One test of a parameter; the threshold field matching the parameter's type is used.
struct AnimatorCondition {
  int param = -1; // index into the graph's parameters
  ConditionMode mode = ConditionMode::Equals;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
};

// A transition to another state, taken when every condition holds and, with an exit time,
// once the source state has played that fraction of its clip.
struct AnimatorTransition {
  int to = -1; // index into the graph's states
  std::vector<AnimatorCondition> conditions;
  std::optional<double> exitTime; // fraction of the clip length (1 = once through)
};

// A state: the clip it plays and the transitions that leave it.
struct AnimatorState {
  std::string name;
  std::string clip;
  double length = 1; // clip length in seconds, always > 0
  bool loop = false;
  float speed = 1;               // multiplies the animator's own speed
  std::vector<ClipEvent> events; // sorted by time, all within [0, length]
  std::vector<AnimatorTransition> transitions;
};

// Hashes std::string and std::string_view alike, so name lookups need no temporary string.
struct NameHash {
  using is_transparent = void;
  [[nodiscard]] std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

class AnimatorGraph {
public:
  // Parse a graph from text; `source` names it in errors. Null with `error` set when malformed.
  [[nodiscard]] static std::shared_ptr<const AnimatorGraph> Parse(std::string_view text, const std::string& source,
                                                                  std::string& error);
  // Read and parse a file. Null with `error` set (naming the file) when unreadable or malformed.
  [[nodiscard]] static std::shared_ptr<const AnimatorGraph> Load(const std::string& path, std::string& error);

  [[nodiscard]] const std::vector<AnimatorParam>& parameters() const { return parameters_; }
  [[nodiscard]] const std::vector<AnimatorState>& states() const { return states_; }
  // Transitions that may leave any state (never into the state already playing).
  [[nodiscard]] const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyTransitions_; }
  // The state entered first.
  [[nodiscard]] int defaultState() const { return defaultState_; }
  // Index of the parameter or state with that name, or -1.
  [[nodiscard]] int FindParameter(std::string_view name) const;
  [[nodiscard]] int FindState(std::string_view name) const;

private:
  friend class AnimatorGraphReader;
  std::vector<AnimatorParam> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyTransitions_;
  int defaultState_ = 0;
  NameIndex parameterIndex_;
  NameIndex stateIndex_;
};

} // namespace sp
