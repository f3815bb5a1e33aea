/*
 * Runs a state machine over a shared, read-only graph, with everything that changes held per
 * animator in run_. Game code writes parameter slots through the setters; Advance, called by the
 * animation system, then picks a transition, moves the state's time on and fires the clip events
 * crossed. The graph is loaded lazily: parameter access, Graph and Advance pass through
 * EnsureGraph first, while currentState and normalizedTime only read what is there.
 */
#include "anim/Animator.hpp"

#include <algorithm>

#include "anim/AnimationSystem.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"

namespace sp {

namespace {
// An exit time this close counts as reached (frame times add up in floating point).
constexpr double kExitEpsilon = 1e-7;
// currentState returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoState;

const char* TypeWord(AnimatorParamType t) {
  switch (t) {
    case AnimatorParamType::Bool:
      return "a bool";
    case AnimatorParamType::Int:
      return "an int";
    case AnimatorParamType::Float:
      return "a float";
    case AnimatorParamType::Trigger:
      return "a trigger";
  }
  return "?";
}
} // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("graph", &Animator::graph)
      .Field("speed", &Animator::speed)
      .Op("SetBool", &Animator::SetBool)
      .Op("SetInteger", &Animator::SetInteger)
      .Op("SetFloat", &Animator::SetFloat)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger);
}

// Play state is not copied. A graph given through SetGraph has no file to reload from, so it is
// handed over here; one named by path is loaded on the copy's first use.
Animator::Animator(const Animator& other) : ComponentOf(other), graph(other.graph), speed(other.speed) {
  if (other.run_.shared) SetGraph(other.run_.graph);
}

void Animator::OnEnable() { Register(); }

void Animator::Register() {
  // A second entry on the list would advance this animator twice per frame.
  if (run_.listed) return;
  if (AnimationSystem* system = engine().System<AnimationSystem>()) {
    system->Add(*this);
    run_.listed = true;
  }
}

void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> shared) {
  run_.graph = std::move(shared);
  run_.shared = true;
  run_.loaded = true;
  // Matching the path to the field makes EnsureGraph keep the shared graph until the field is
  // changed; after that the file named there replaces it.
  run_.loadedPath = graph;
  run_.state = -1;
  run_.stateTime = 0;
  ResetValues();
}

const AnimatorGraph* Animator::Graph() {
  EnsureGraph();
  return run_.graph.get();
}

void Animator::EnsureGraph() {
  // A failed load counts as loaded, so it is not tried again until the path changes.
  if (run_.loaded && graph == run_.loadedPath) return;
  run_.loaded = true;
  run_.shared = false;
  run_.loadedPath = graph;
  run_.graph.reset();
  run_.state = -1;
  run_.stateTime = 0;
  if (!graph.empty()) {
    if (AnimationSystem* system = engine().System<AnimationSystem>()) {
      run_.graph = system->LoadGraph(graph);
    } else {
      std::string error;
      run_.graph = AnimatorGraph::Load(graph, error);
      if (!run_.graph) LogError("{}", error);
    }
  }
  ResetValues();
}

// Builds one slot per parameter in the graph's order, so a parameter's index also finds its slot.
// Earlier values are lost, which is why each graph change ends here.
void Animator::ResetValues() {
  run_.values.clear();
  if (!run_.graph) return;
  for (const AnimatorParam& p : run_.graph->parameters()) {
    Slot s;
    s.b = p.defaultBool;
    s.i = p.defaultInt;
    s.f = p.defaultFloat;
    run_.values.push_back(s);
  }
}

void Animator::WarnOnce(const std::string& key, const std::string& line) {
  // The key is the parameter name alone, so an unknown name and a later type mismatch on it share
  // one warning, even across graph changes.
  if (run_.warned.insert(key).second) LogWarning("{}", line);
}

// The pointer returned leads into run_.values and holds only until the next ResetValues. With
// triggerOrBool, as GetBool passes it, a trigger is accepted where a bool was asked for.
Animator::Slot* Animator::Find(const std::string& name, AnimatorParamType type, bool triggerOrBool) {
  EnsureGraph();
  const int index = run_.graph ? run_.graph->FindParameter(name) : -1;
  if (index < 0) {
    WarnOnce(name, fmt::format("Animator on \"{}\": no parameter named \"{}\"{}", gameObject().name(), name,
                               run_.graph ? "" : " (no graph loaded)"));
    return nullptr;
  }
  const AnimatorParamType actual = run_.graph->parameters()[static_cast<std::size_t>(index)].type;
  const bool fits = actual == type || (triggerOrBool && actual == AnimatorParamType::Trigger);
  if (!fits) {
    WarnOnce(name, fmt::format("Animator on \"{}\": parameter \"{}\" is {}, not {}", gameObject().name(), name,
                               TypeWord(actual), TypeWord(type)));
    return nullptr;
  }
  return &run_.values[static_cast<std::size_t>(index)];
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Slot* s = Find(name, AnimatorParamType::Bool)) s->b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Slot* s = Find(name, AnimatorParamType::Int)) s->i = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Slot* s = Find(name, AnimatorParamType::Float)) s->f = value;
}
void Animator::SetTrigger(const std::string& name) {
  if (Slot* s = Find(name, AnimatorParamType::Trigger)) s->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Slot* s = Find(name, AnimatorParamType::Trigger)) s->b = false;
}
bool Animator::GetBool(const std::string& name) {
  const Slot* s = Find(name, AnimatorParamType::Bool, true);
  return s && s->b;
}
int Animator::GetInteger(const std::string& name) {
  const Slot* s = Find(name, AnimatorParamType::Int);
  return s ? s->i : 0;
}
float Animator::GetFloat(const std::string& name) {
  const Slot* s = Find(name, AnimatorParamType::Float);
  return s ? s->f : 0.0f;
}

const std::string& Animator::currentState() const {
  if (!run_.graph || run_.state < 0) return kNoState;
  return run_.graph->states()[static_cast<std::size_t>(run_.state)].name;
}

double Animator::normalizedTime() const {
  if (!run_.graph || run_.state < 0) return 0;
  const AnimatorState& s = run_.graph->states()[static_cast<std::size_t>(run_.state)];
  // Five seconds into a clip of length 2 gives 2.5 when it loops and 1 when it does not.
  const double n = run_.stateTime / s.length;
  return s.loop ? n : std::min(n, 1.0);
}

// The parameter's type decides how the condition is read. A trigger ignores the mode, a bool
// treats any mode but Equals as inequality, and Set on a number never holds.
bool Animator::Holds(const AnimatorCondition& c) const {
  const Slot& v = run_.values[static_cast<std::size_t>(c.param)];
  switch (run_.graph->parameters()[static_cast<std::size_t>(c.param)].type) {
    case AnimatorParamType::Trigger:
      return v.b;
    case AnimatorParamType::Bool:
      return c.mode == ConditionMode::Equals ? v.b == c.boolValue : v.b != c.boolValue;
    case AnimatorParamType::Int:
      switch (c.mode) {
        case ConditionMode::Equals:
          return v.i == c.intValue;
        case ConditionMode::NotEqual:
          return v.i != c.intValue;
        case ConditionMode::Greater:
          return v.i > c.intValue;
        case ConditionMode::Less:
          return v.i < c.intValue;
        case ConditionMode::Set:
          return false;
      }
      return false;
    case AnimatorParamType::Float:
      switch (c.mode) {
        case ConditionMode::Equals:
          return v.f == c.floatValue;
        case ConditionMode::NotEqual:
          return v.f != c.floatValue;
        case ConditionMode::Greater:
          return v.f > c.floatValue;
        case ConditionMode::Less:
          return v.f < c.floatValue;
        case ConditionMode::Set:
          return false;
      }
      return false;
  }
  return false;
}

const AnimatorTransition* Animator::Due(const AnimatorGraph& g) const {
  const AnimatorState& current = g.states()[static_cast<std::size_t>(run_.state)];
  // Exit times are measured in clip lengths: 0.75 on a clip of length 2 is reached after 1.5
  // seconds. stateTime does not wrap at a loop, so exit times above 1 can be reached as well.
  const double played = run_.stateTime / current.length;
  auto allowed = [&](const AnimatorTransition& t) {
    if (t.exitTime && played + kExitEpsilon < *t.exitTime) return false;
    // An empty condition list passes, which leaves the exit time alone to decide.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return Holds(c); });
  };
  // Any-state transitions into the state already playing are skipped; otherwise it would restart
  // on each step for as long as the conditions held. A state's own transitions may lead back to
  // itself.
  for (const AnimatorTransition& t : g.anyStateTransitions())
    if (t.to != run_.state && allowed(t)) return &t;
  for (const AnimatorTransition& t : current.transitions)
    if (allowed(t)) return &t;
  return nullptr;
}

void Animator::Enter(int state) {
  run_.state = state;
  run_.stateTime = 0;
  run_.entering = true;
}

void Animator::Advance(double dt) {
  EnsureGraph();
  // Held here: an event receiver may swap the graph while this step still reads it.
  const std::shared_ptr<const AnimatorGraph> g = run_.graph;
  if (!g) return;
  // The first step enters the default state and may leave it at once, since transitions are tested
  // right after.
  if (run_.state < 0) Enter(g->defaultState());
  // At most one transition is taken per step, judged on the time played before this step. The
  // state entered then receives the whole of dt.
  if (const AnimatorTransition* t = Due(*g)) {
    // Only the triggers tested by the transition taken are used up; others stay set for later
    // steps.
    for (const AnimatorCondition& c : t->conditions)
      if (c.mode == ConditionMode::Set) run_.values[static_cast<std::size_t>(c.param)].b = false;
    Enter(t->to);
  }
  const AnimatorState& s = g->states()[static_cast<std::size_t>(run_.state)];
  // With dt 0.1, animator speed 3 and state speed 0.5 the state moves on 0.15 seconds.
  const double step = std::max(0.0, dt) * std::max(0.0f, speed) * s.speed;
  const double from = run_.stateTime;
  // Reading the flag also clears it, so events at time 0 fire once per entry, even when the step
  // itself is 0.
  const bool includeStart = std::exchange(run_.entering, false);
  // Stored before the events fire, so receivers that ask for the time see the new one.
  run_.stateTime = from + step;
  if (s.events.empty() || (step <= 0 && !includeStart)) return;
  // A receiver may destroy, disable or re-graph this animator. The handle lets the callback below
  // detect that without touching a dead object, and g keeps the events alive meanwhile.
  Handle<Animator> self(this);
  FireCrossedEvents(
      gameObject(), s.events, s.length, s.loop, from, run_.stateTime, includeStart,
      [&] {
        Animator* a = self.Get();
        return a && a->isActiveAndEnabled() && a->run_.graph == g;
      },
      s.clip);
}

} // namespace sp
