#pragma once
// Plays an animator graph on its object: parameters written by the game choose the state,
// the state's clip advances each frame (in the animation step, scaled time) and its clip
// events are sent to the object's components by name. Nothing is drawn here: the renderer
// reads the current state and normalized time.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "anim/AnimatorGraph.hpp"
#include "core/Component.hpp"

namespace sp {

class Animator : public ComponentOf<Animator> {
public:
  static constexpr const char* kTypeName = "Animator";
  static void Reflect(TypeBuilder<Animator>& t);

  // Graph file, relative to the content folder unless absolute; read on first use.
  std::string graph;
  // Playback multiplier over every state (0 holds the pose; negative counts as 0).
  float speed = 1;

  Animator() = default;
  // A copy shares the graph and starts over from its defaults.
  Animator(const Animator& other);

  // Joins the animation step (again after being switched off).
  void OnEnable() override;

  // Use an already parsed graph (shared between animators); parameters start at their defaults.
  void SetGraph(std::shared_ptr<const AnimatorGraph> shared);
  // The graph in use, or null when none is set or it failed to load.
  [[nodiscard]] const AnimatorGraph* Graph();

  // --- Parameters (an unknown name or a wrong type logs one line per name, once) ---
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  // Set a trigger; it stays set until a transition that tests it is taken.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  [[nodiscard]] bool GetBool(const std::string& name);
  [[nodiscard]] int GetInteger(const std::string& name);
  [[nodiscard]] float GetFloat(const std::string& name);

  // --- Playback state, for the renderer and tests ---
  // Name of the state playing ("" before the first animation step or without a graph).
  [[nodiscard]] const std::string& currentState() const;
  // Seconds the current state has played (state speed and animator speed applied).
  [[nodiscard]] double stateTime() const { return run_.stateTime; }
  // Clip lengths played in the current state: the whole part counts loops, the fraction is
  // the pose; a clip that does not loop holds at 1.
  [[nodiscard]] double normalizedTime() const;
  // Whether the state named is the one playing.
  [[nodiscard]] bool IsInState(const std::string& name) const { return currentState() == name; }

  // One animation step of dt scaled seconds: transitions, then time and clip events.
  void Advance(double dt);

private:
  friend class AnimationSystem;
  // Parameter storage; the field of the parameter's type is used.
  struct Slot {
    bool b = false;
    int i = 0;
    float f = 0;
  };
  // Play state that belongs to one live animator; copies start fresh.
  struct Run {
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
    std::shared_ptr<const AnimatorGraph> graph;
    std::string loadedPath; // the `graph` value the current graph came from
    bool shared = false;    // set through SetGraph rather than read from `graph`
    bool loaded = false;    // a load was attempted for loadedPath
    std::vector<Slot> values;
    int state = -1;
    double stateTime = 0;
    bool entering = false; // the state's events at time 0 are still due
    bool listed = false;   // on the animation system's list
    std::unordered_set<std::string> warned;
  };

  // Load or reload the graph when the `graph` field changed.
  void EnsureGraph();
  void ResetValues();
  // The slot of a parameter of that type, or null after logging once.
  Slot* Find(const std::string& name, AnimatorParamType type, bool triggerOrBool = false);
  void WarnOnce(const std::string& key, const std::string& line);
  [[nodiscard]] bool Holds(const AnimatorCondition& c) const;
  // The first transition allowed now (any-state ones first), or null.
  [[nodiscard]] const AnimatorTransition* Due(const AnimatorGraph& g) const;
  void Enter(int state);
  void Register();

  Run run_;
};

} // namespace sp
