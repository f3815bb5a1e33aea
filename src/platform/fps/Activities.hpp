#pragma once
// The character's activities (attack, run, crouch, reload, zoom, dead, jump, climb, interact):
// each is on or off, and is changed by attempts that may be refused. The conditions and the
// reactions are virtual so a game can change them; the other fps components on the same object
// join in through ActivityParticipant (the motor refuses a jump in the air, the weapon holder a
// reload with a full magazine, and so on).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Component.hpp"

namespace sp::fps {

// Every activity a character can be doing; several can be on at once.
enum class Activity { Attack, Run, Crouch, Reload, Zoom, Dead, Jump, Climb, Interact };

inline constexpr std::size_t kActivityCount = 9;
// Names as the console and named operations spell them, in the order of Activity.
inline constexpr std::array<std::string_view, kActivityCount> kActivityNames = {
    "Attack", "Run", "Crouch", "Reload", "Zoom", "Dead", "Jump", "Climb", "Interact"};

// The activity of that name (case-sensitive), or nothing.
[[nodiscard]] std::optional<Activity> ActivityFromName(std::string_view name);
[[nodiscard]] std::string_view ActivityName(Activity a);

// Mixed into fps components that have a say in the activities of their object.
class ActivityParticipant {
public:
  virtual ~ActivityParticipant() = default;
  // Whether this component lets the activity start now.
  [[nodiscard]] virtual bool AllowStart(Activity) { return true; }
  // Whether this component lets the activity stop now.
  [[nodiscard]] virtual bool AllowStop(Activity) { return true; }
  // After the activity went on (the state already reads on).
  virtual void ActivityStarted(Activity) {}
  // After the activity went off.
  virtual void ActivityStopped(Activity) {}
};

class Activities : public ComponentOf<Activities> {
public:
  static constexpr const char* kTypeName = "FpsActivities";
  static void Reflect(TypeBuilder<Activities>& t);

  // --- Attempts (what input and game code use) ---
  // Start the activity unless it is on already or a condition refuses; answers whether it is
  // on afterwards.
  bool TryStart(Activity a);
  // Stop the activity unless it is off already or a condition refuses; answers whether it is
  // off afterwards.
  bool TryStop(Activity a);
  // Force the state without asking the conditions (the hooks still run on a change).
  void SetActive(Activity a, bool on);
  [[nodiscard]] bool IsActive(Activity a) const { return active_[Index(a)]; }

  // --- The same by name, for the console and named messages (unknown names do nothing) ---
  void TryStartNamed(const std::string& name);
  void TryStopNamed(const std::string& name);
  void SetActiveNamed(const std::string& name, bool on);
  [[nodiscard]] bool IsActiveNamed(std::string_view name) const;

  // --- Hooks for the game ---
  // The own condition for starting; the default refuses everything but Dead while dead.
  [[nodiscard]] virtual bool CanStart(Activity a);
  // The own condition for stopping; the default allows every stop.
  [[nodiscard]] virtual bool CanStop(Activity a);
  // After an activity went on (before the participants hear of it).
  virtual void OnStarted(Activity) {}
  // After an activity went off (before the participants hear of it).
  virtual void OnStopped(Activity) {}

  // How many times each activity has started (the console and tests read it).
  std::array<int, kActivityCount> startCounts{};

private:
  static std::size_t Index(Activity a) { return static_cast<std::size_t>(a); }
  void Change(Activity a, bool on);

  std::array<bool, kActivityCount> active_{};
};

} // namespace sp::fps
