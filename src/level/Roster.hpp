#pragma once
// Who is in the level: the player's objects, the level's own objects the managers reach, and
// the enemies by kind, for the code that would otherwise look them up by name. The gameplay
// scene builder fills the player's and the level's handles; each enemy enlists when it starts
// and reports its death, which the Killed signal announces (the kill count, and whoever keeps
// statistics, subscribe). The level sits below the enemies, so it knows them only as objects
// and kinds.

#include <cstdint>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Signal.hpp"

namespace sp {
class GameObject;
}

namespace level {

// The kinds of enemy a level holds.
enum class EnemyKind : std::uint8_t { Soldier, Tank, Helicopter, Jet, Turret, Submarine };
inline constexpr int kEnemyKindCount = 6;

// One enemy's death, as the Killed signal announces it.
struct Kill {
  EnemyKind kind = EnemyKind::Soldier;
  sp::Handle<sp::GameObject> enemy; // the enemy's root object
  bool exploded = false;            // killed by an area attack (a soldier thrown as by a blast)
};

class Roster final : public sp::ComponentOf<Roster> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Roster";
  // The handles, for the console.
  static void Reflect(sp::TypeBuilder<Roster>& t);

  // The shared instance: the first live copy.
  static inline sp::Handle<Roster> Instance;

  // --- The player, filled by the scene builder ---
  sp::Handle<sp::GameObject> Player;         // the player's root ("Player"), which moves and is hit
  sp::Handle<sp::GameObject> PlayerBody;     // the body point ("PlayerBody") vehicles and checkpoints use
  sp::Handle<sp::GameObject> PlayerBodyHigh; // the head-height point ("PlayerBody_High") aircraft turn to
  sp::Handle<sp::GameObject> PlayerAim;      // the chest point ("PlayerPlayerBody") soldiers aim at

  // --- The level's objects, filled by the scene builder ---
  sp::Handle<sp::GameObject> Catalogue; // the level catalogue's object ("GameManager")
  sp::Handle<sp::GameObject> Clock;     // the level clock's label ("Timers"), removed at the first kill
  sp::Handle<sp::GameObject> Waves;     // the later waves of every level ("Enemies2")
  sp::Handle<sp::GameObject> Waypoint;  // a distance level's waypoint display, part of the HUD

  // One of the handles above on the shared roster (null without a roster):
  // Roster::Of(&Roster::Player).
  [[nodiscard]] static sp::Handle<sp::GameObject> Of(sp::Handle<sp::GameObject> Roster::*part) {
    const Roster* r = Instance.Get();
    return r ? r->*part : sp::Handle<sp::GameObject>();
  }

  // Announced once per enemy death, after the enemy's own death steps.
  sp::Signal<const Kill&> Killed;

  // Put an enemy on the roster with the component that runs it (again: nothing). Enemies
  // enlist when they start.
  void Enlist(EnemyKind kind, sp::Component& controller);
  // An enemy died: it leaves the live list and Killed is announced (once per enemy).
  void ReportKilled(EnemyKind kind, sp::GameObject& enemy, bool exploded = false);
  // The live enemies of a kind, in the order they enlisted (gone objects skipped by the reader).
  [[nodiscard]] const std::vector<sp::Handle<sp::GameObject>>& Live(EnemyKind kind) const;
  // Whether the object belongs to an enlisted enemy (itself or a parent) that is out of the
  // fight: its controlling component switched off (as a death does) or its death reported.
  [[nodiscard]] bool OutOfTheFight(const sp::GameObject& object) const;
  // Deaths reported in this level.
  [[nodiscard]] int KillCount() const { return static_cast<int>(fallen_.size()); }

  // Takes the shared instance.
  void Awake() override;
  // Gives up the shared instance.
  void OnDestroy() override;

private:
  struct Entry {
    sp::Handle<sp::GameObject> root;
    sp::Handle<sp::Component> controller;
  };
  std::vector<Entry> enlisted_; // every enemy that enlisted, in order
  std::vector<sp::Handle<sp::GameObject>> live_[kEnemyKindCount];
  std::vector<sp::Handle<sp::GameObject>> fallen_;
};

} // namespace level
