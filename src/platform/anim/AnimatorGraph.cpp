/*
 * Turns JSON text into an animator graph in which states and parameters are referred to by index
 * instead of name. Load reads a size-capped file and hands its text to Parse, which builds the
 * JSON tree and lets AnimatorGraphReader fill a new graph in place. The reader takes parameters
 * and state names before the bodies that mention them, because conditions and transitions look
 * those names up. A problem is thrown as a GraphError carrying its place in the tree; Parse turns
 * it into one error line and a null result, so a half-filled graph is never handed out.
 */
#include "anim/AnimatorGraph.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/FileRead.hpp"
#include "core/JsonErrors.hpp"

namespace sp {

namespace {
using Json = nlohmann::json;

// The shipped soldier graph is about 110 KB; a file this large is not an animator graph.
constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;
// Shorter clips would loop so often that a frame crosses thousands of their events.
constexpr double kMinClipLength = 0.001;
// Longer than any clip; keeps clip times far from where doubles lose their fraction.
constexpr double kMaxClipLength = 3600.0;
// A state's own speed multiplier, at most.
constexpr double kMaxStateSpeed = 100.0;
// Events per state, at most.
constexpr std::size_t kMaxEventsPerState = 256;

// A problem at a place in the file; turned into one error line at the boundary.
struct GraphError {
  // Place in the tree, such as states[2].events[0].time; empty for the top level.
  std::string path;
  std::string message;
};

// Never returns, so callers carry on below it without an else: Required, for one, dereferences its
// pointer right after the check.
[[noreturn]] void Fail(const std::string& path, std::string message) { throw GraphError{path, std::move(message)}; }

// At the top level the key stands alone, so no path starts with a dot; otherwise "states[2]" and
// "name" give "states[2].name".
std::string Sub(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string Item(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

// Null means the key is absent. A key written with the value null still gives a pointer, so it
// goes on to the type check of whoever asked. The pointer leads into the tree and is good only
// while that tree lives.
const Json* Member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// The error carries the path of the enclosing object, since the missing key has no place of its
// own.
const Json& Required(const Json& obj, const std::string& path, const char* key) {
  const Json* v = Member(obj, key);
  if (!v) Fail(path, fmt::format("missing \"{}\"", key));
  return *v;
}

// Checks the type before get, which would otherwise throw the library's own exception without the
// path. The helpers below follow the same pattern.
std::string String(const Json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, fmt::format("expected a string, got {}", v.type_name()));
  return v.get<std::string>();
}

// A number that also fits a float (every number of a graph ends up in one or next to one).
double Number(const Json& v, const std::string& path) {
  if (!v.is_number()) Fail(path, fmt::format("expected a number, got {}", v.type_name()));
  const double d = v.get<double>();
  // JSON numbers are read as doubles, so 1e39 is finite here yet too big for a float; it is
  // refused before a later cast to float can meet it.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) Fail(path, "number out of range");
  return d;
}

bool Bool(const Json& v, const std::string& path) {
  if (!v.is_boolean()) Fail(path, fmt::format("expected true or false, got {}", v.type_name()));
  return v.get<bool>();
}

int Whole(const Json& v, const std::string& path) {
  // Goes by how the number is written: 2 passes, while 2.0 is stored as a floating-point value and
  // is refused.
  if (!v.is_number_integer()) Fail(path, fmt::format("expected a whole number, got {}", v.dump()));
  const auto n = v.get<long long>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) Fail(path, "number out of range");
  return static_cast<int>(n);
}

const Json& Array(const Json& v, const std::string& path) {
  if (!v.is_array()) Fail(path, fmt::format("expected a list, got {}", v.type_name()));
  return v;
}

const Json& Object(const Json& v, const std::string& path) {
  if (!v.is_object()) Fail(path, fmt::format("expected an object, got {}", v.type_name()));
  return v;
}

const char* TypeName(AnimatorParamType t) {
  switch (t) {
    case AnimatorParamType::Bool:
      return "bool";
    case AnimatorParamType::Int:
      return "int";
    case AnimatorParamType::Float:
      return "float";
    case AnimatorParamType::Trigger:
      return "trigger";
  }
  return "?";
}
} // namespace

// Reads the JSON tree into the graph; throws GraphError at the first problem.
class AnimatorGraphReader {
public:
  explicit AnimatorGraphReader(AnimatorGraph& g) : g_(g) {}

  // The order of the steps matters: conditions need every parameter recorded, and transitions need
  // every state name. The first problem throws and leaves the graph partly filled, so the caller
  // has to discard it.
  void Read(const Json& root) {
    if (!root.is_object()) Fail("", fmt::format("the top level must be an object, got {}", root.type_name()));
    if (const Json* params = Member(root, "parameters")) {
      Array(*params, "parameters");
      for (std::size_t i = 0; i < params->size(); ++i) ReadParameter((*params)[i], Item("parameters", i));
    }
    const Json& states = Array(Required(root, "", "states"), "states");
    if (states.empty()) Fail("states", "a graph needs at least one state");
    // Names first, so transitions may point at states further down the file.
    for (std::size_t i = 0; i < states.size(); ++i) {
      const std::string path = Item("states", i);
      const std::string name = String(Required(Object(states[i], path), path, "name"), Sub(path, "name"));
      // The index recorded is the position in the file's list, which is also the slot the state
      // gets in states_ below. emplace leaves an existing entry alone and reports false, which is
      // how a duplicate shows.
      if (!g_.stateIndex_.emplace(name, static_cast<int>(i)).second)
        Fail(Sub(path, "name"), fmt::format("state \"{}\" is declared twice", name));
    }
    // Sized once up front, so the reference passed to ReadState stays valid and top-level
    // transitions can be appended to any state afterwards.
    g_.states_.resize(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) ReadState(states[i], Item("states", i), g_.states_[i]);
    // Read after the states, so a transition listed here lands behind those the state declares
    // itself.
    if (const Json* list = Member(root, "transitions")) {
      Array(*list, "transitions");
      for (std::size_t i = 0; i < list->size(); ++i) ReadTopTransition((*list)[i], Item("transitions", i));
    }
    // Without this key the index stays 0, which is a real state because an empty list was refused
    // above.
    if (const Json* def = Member(root, "defaultState")) {
      const std::string name = String(*def, "defaultState");
      g_.defaultState_ = State(name, "defaultState");
    }
  }

private:
  void ReadParameter(const Json& v, const std::string& path) {
    Object(v, path);
    AnimatorParam p;
    p.name = String(Required(v, path, "name"), Sub(path, "name"));
    const std::string type = String(Required(v, path, "type"), Sub(path, "type"));
    if (type == "bool") p.type = AnimatorParamType::Bool;
    else if (type == "int") p.type = AnimatorParamType::Int;
    else if (type == "float") p.type = AnimatorParamType::Float;
    else if (type == "trigger") p.type = AnimatorParamType::Trigger;
    else Fail(Sub(path, "type"), fmt::format("unknown parameter type \"{}\" (bool, int, float or trigger)", type));
    if (const Json* d = Member(v, "default")) {
      const std::string dp = Sub(path, "default");
      // Only the field of the declared type is filled; the others keep their initial values. A
      // float accepts 1 as well as 1.5, an int refuses 1.5, and a bool or trigger refuses 0 and 1.
      switch (p.type) {
        case AnimatorParamType::Bool:
        case AnimatorParamType::Trigger:
          p.defaultBool = Bool(*d, dp);
          break;
        case AnimatorParamType::Int:
          p.defaultInt = Whole(*d, dp);
          break;
        case AnimatorParamType::Float:
          p.defaultFloat = static_cast<float>(Number(*d, dp));
          break;
      }
    }
    // The size before push_back is the slot this parameter is about to take. The name is copied
    // into the index here, before p is moved away.
    if (!g_.parameterIndex_.emplace(p.name, static_cast<int>(g_.parameters_.size())).second)
      Fail(Sub(path, "name"), fmt::format("parameter \"{}\" is declared twice", p.name));
    g_.parameters_.push_back(std::move(p));
  }

  void ReadState(const Json& v, const std::string& path, AnimatorState& s) {
    // The first pass in Read has already required this key and checked that it is a string, so at
    // does not throw here.
    s.name = String(v.at("name"), Sub(path, "name"));
    // A state without a clip key plays the clip that bears its own name.
    s.clip = Member(v, "clip") ? String(v.at("clip"), Sub(path, "clip")) : s.name;
    // Has to be known before the events are read, because ReadEvent checks their times against it.
    s.length = Number(Required(v, path, "length"), Sub(path, "length"));
    if (!(s.length >= kMinClipLength && s.length <= kMaxClipLength))
      Fail(Sub(path, "length"),
           fmt::format("a clip length must lie within {} to {} seconds", kMinClipLength, kMaxClipLength));
    if (const Json* loop = Member(v, "loop")) s.loop = Bool(*loop, Sub(path, "loop"));
    if (const Json* speed = Member(v, "speed")) {
      // A speed of 0 is allowed and a negative one is not; without the key the multiplier stays 1.
      s.speed = static_cast<float>(Number(*speed, Sub(path, "speed")));
      if (s.speed < 0 || s.speed > kMaxStateSpeed)
        Fail(Sub(path, "speed"), fmt::format("a state speed lies within 0 to {}", kMaxStateSpeed));
    }
    if (const Json* events = Member(v, "events")) {
      const std::string ep = Sub(path, "events");
      Array(*events, ep);
      // Counted before any event is read, so an oversized list is refused without being copied.
      if (events->size() > kMaxEventsPerState)
        Fail(ep, fmt::format("{} events; a state holds at most {}", events->size(), kMaxEventsPerState));
      for (std::size_t i = 0; i < events->size(); ++i)
        s.events.push_back(ReadEvent((*events)[i], Item(ep, i), s.length));
      // VisitCrossedEvents expects events sorted by time, while the file may list them in any
      // order. The stable sort keeps file order among equal times: A at 0.5, B at 0.2 and C at 0.5
      // become B, A, C.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    if (const Json* list = Member(v, "transitions")) {
      const std::string tp = Sub(path, "transitions");
      Array(*list, tp);
      for (std::size_t i = 0; i < list->size(); ++i) s.transitions.push_back(ReadTransition((*list)[i], Item(tp, i)));
    }
  }

  static ClipEvent ReadEvent(const Json& v, const std::string& path, double length) {
    Object(v, path);
    ClipEvent e;
    e.time = Number(Required(v, path, "time"), Sub(path, "time"));
    // Both ends count as inside, so an event may sit exactly at 0 or at the clip's length.
    if (e.time < 0 || e.time > length)
      Fail(Sub(path, "time"), fmt::format("event time {} lies outside the clip (0 to {} s)", e.time, length));
    e.op = String(Required(v, path, "op"), Sub(path, "op"));
    if (e.op.empty()) Fail(Sub(path, "op"), "an event needs an operation name");
    if (const Json* arg = Member(v, "arg")) {
      // Whole numbers are tested first because is_number accepts them too: 3 becomes an int value
      // and 3.0 a float. A null argument is treated like a missing one, and true or false is
      // refused.
      if (arg->is_number_integer()) e.arg = Value(Whole(*arg, Sub(path, "arg")));
      else if (arg->is_number()) e.arg = Value(static_cast<float>(Number(*arg, Sub(path, "arg"))));
      else if (arg->is_string()) e.arg = Value(arg->get<std::string>());
      else if (!arg->is_null())
        Fail(Sub(path, "arg"), fmt::format("an event argument is a number or a string, got {}", arg->type_name()));
    }
    return e;
  }

  // The entry is read as an ordinary transition and then filed by its source. The word "any" is
  // tested before the state lookup, so here it always means the shared list, even if a state has
  // that name.
  void ReadTopTransition(const Json& v, const std::string& path) {
    Object(v, path);
    const std::string from = String(Required(v, path, "from"), Sub(path, "from"));
    AnimatorTransition t = ReadTransition(v, path);
    if (from == "any") g_.anyTransitions_.push_back(std::move(t));
    else g_.states_[static_cast<std::size_t>(State(from, Sub(path, "from")))].transitions.push_back(std::move(t));
  }

  AnimatorTransition ReadTransition(const Json& v, const std::string& path) {
    Object(v, path);
    AnimatorTransition t;
    // Stored as an index. The target may be declared later in the file or be the state that owns
    // the transition, since all names are recorded by now.
    t.to = State(String(Required(v, path, "to"), Sub(path, "to")), Sub(path, "to"));
    if (const Json* exit = Member(v, "exitTime")) {
      // Only negative values are refused: 2.5 means two and a half times through the clip, and 0
      // still counts as having an exit time in the check below.
      t.exitTime = Number(*exit, Sub(path, "exitTime"));
      if (*t.exitTime < 0) Fail(Sub(path, "exitTime"), "an exit time cannot be negative");
    }
    if (const Json* list = Member(v, "conditions")) {
      const std::string cp = Sub(path, "conditions");
      Array(*list, cp);
      for (std::size_t i = 0; i < list->size(); ++i) t.conditions.push_back(ReadCondition((*list)[i], Item(cp, i)));
    }
    // Without either it would fire again on every frame.
    if (t.conditions.empty() && !t.exitTime) Fail(path, "a transition needs conditions or an exit time");
    return t;
  }

  // The parameter is resolved first because its type decides the default mode, the modes allowed
  // and the kind of value expected.
  AnimatorCondition ReadCondition(const Json& v, const std::string& path) {
    Object(v, path);
    AnimatorCondition c;
    const std::string name = String(Required(v, path, "parameter"), Sub(path, "parameter"));
    c.param = g_.FindParameter(name);
    if (c.param < 0) Fail(path, fmt::format("unknown parameter \"{}\"", name));
    const AnimatorParam& p = g_.parameters_[static_cast<std::size_t>(c.param)];
    const Json* modeJson = Member(v, "mode");
    std::string mode = modeJson ? String(*modeJson, Sub(path, "mode")) : "";
    // With a trigger named Dead, {"parameter": "Dead"} is complete: the mode becomes set and no
    // value is needed. With a bool of that name the mode becomes equals, and the missing value is
    // then an error.
    if (mode.empty()) mode = p.type == AnimatorParamType::Trigger ? "set" : "equals";
    if (mode == "equals") c.mode = ConditionMode::Equals;
    else if (mode == "notEqual") c.mode = ConditionMode::NotEqual;
    else if (mode == "greater") c.mode = ConditionMode::Greater;
    else if (mode == "less") c.mode = ConditionMode::Less;
    else if (mode == "set") c.mode = ConditionMode::Set;
    else Fail(Sub(path, "mode"), fmt::format("unknown mode \"{}\" (equals, notEqual, greater, less or set)", mode));
    // A trigger takes set alone, a bool takes the two equality modes, and int and float take
    // everything but set, so "greater" on a bool is refused.
    const bool fits = p.type == AnimatorParamType::Trigger ? c.mode == ConditionMode::Set
                      : p.type == AnimatorParamType::Bool
                          ? (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual)
                          : c.mode != ConditionMode::Set;
    if (!fits)
      Fail(Sub(path, "mode"),
           fmt::format("mode \"{}\" does not apply to the {} parameter \"{}\"", mode, TypeName(p.type), name));
    // Leaves before the value is looked up, so a value given for a trigger is ignored.
    if (p.type == AnimatorParamType::Trigger) return c;
    const Json& value = Required(v, path, "value");
    const std::string vp = Sub(path, "value");
    if (p.type == AnimatorParamType::Bool) c.boolValue = Bool(value, vp);
    else if (p.type == AnimatorParamType::Int) c.intValue = Whole(value, vp);
    else c.floatValue = static_cast<float>(Number(value, vp));
    return c;
  }

  // Turns a name into an index that can be used on states_. It works only once Read has recorded
  // all the names; the path passed in is the place blamed for an unknown one.
  int State(const std::string& name, const std::string& path) const {
    const int s = g_.FindState(name);
    if (s < 0) Fail(path, fmt::format("unknown state \"{}\"", name));
    return s;
  }

  // Filled in place through friendship with AnimatorGraph, and not owned: the graph must outlive
  // the reader.
  AnimatorGraph& g_;
};

// Works in two stages with separate handlers: text to tree, then tree to graph. A null result
// comes with a message in error, and success clears it.
std::shared_ptr<const AnimatorGraph> AnimatorGraph::Parse(std::string_view text, const std::string& source,
                                                          std::string& error) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // This handler must come before the one for Json::exception, its base class, or the byte
    // position would not be reported.
    error = fmt::format("{}: not valid JSON at byte {}: {}", source, e.byte, e.what());
    return nullptr;
  } catch (const Json::exception& e) {
    // A number too large for any type (1e999) is reported as out of range, not as a parse error.
    error = fmt::format("{}: {}", source, DescribeJsonError(text, e));
    return nullptr;
  }
  // Mutable while the reader fills it; returning it converts the pointer to one to const.
  auto graph = std::make_shared<AnimatorGraph>();
  try {
    AnimatorGraphReader(*graph).Read(root);
  } catch (const GraphError& e) {
    // A state without a length gives: g.json: states[2]: missing "length". For a problem at the
    // top level the middle part is dropped: g.json: missing "states".
    error = e.path.empty() ? fmt::format("{}: {}", source, e.message)
                           : fmt::format("{}: {}: {}", source, e.path, e.message);
    return nullptr;
  } catch (const Json::exception& e) {
    // Catches what the JSON library itself throws during reading, such as a type error the helpers
    // did not meet first; it has no path to report.
    error = fmt::format("{}: {}", source, e.what());
    return nullptr;
  }
  // Removes a message left in the caller's string by an earlier failure.
  error.clear();
  return graph;
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Load(const std::string& path, std::string& error) {
  std::string text;
  const FileReadResult read = ReadFileCapped(path, kMaxFileBytes, text, error);
  if (read != FileReadResult::Ok) {
    // The reader's own reason in error is used as an input here. The new text is built in full
    // before it is assigned, so the old one is still intact when it is read.
    error = fmt::format("{}: cannot open the animator graph ({})", path,
                        read == FileReadResult::Missing ? "not found" : error);
    return nullptr;
  }
  return Parse(text, path, error);
}

int AnimatorGraph::FindParameter(std::string_view name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

// The index is filled before the states are, so during loading it can name a slot whose state has
// not been read yet.
int AnimatorGraph::FindState(std::string_view name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

} // namespace sp
