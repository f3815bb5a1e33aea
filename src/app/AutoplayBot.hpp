#pragma once
// A bot that plays a level as a person would: it sees what the eye sees (the HUD's numbers,
// the soldiers and vehicles in view and not hidden by cover, found by ray casts from the
// camera), knows the ground it stands on (paths on the navigation mesh), and acts only
// through a BotInput: sticks at a human turn rate, fire, reload, crouch, run, weapon change,
// grenade, health pack, taps on the buttons it sees.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/BotFinds.hpp"
#include "app/BotInput.hpp"
#include "core/Handle.hpp"

namespace sp {
class Camera;
class Engine;
class GameObject;
namespace fps {
class FpsHud;
} // namespace fps
} // namespace sp
namespace enemies {
class TurretGun;
} // namespace enemies
namespace level {
class TriggerCollision;
} // namespace level
namespace scenes {
class LoadoutCounts;
} // namespace scenes

namespace app {

// What the bot has done so far, counted from its own actions and the HUD.
struct BotTally {
  int shots = 0;    // rounds spent, read off the HUD's magazine count
  int hits = 0;     // hit markers seen
  int grenades = 0; // grenades thrown
  int rockets = 0;  // rockets fired
  int packs = -1;   // health packs on the display, last seen
  // Grenades and rockets on the display when the level began (the saved kit), -1 unseen.
  int firstGrenades = -1, firstMissiles = -1;
};

// The first whole number a display line shows ("KILLS 4 / 14" reads 4), or 0 without one.
[[nodiscard]] int DisplayedNumber(const std::string& text);

class AutoplayBot {
public:
  // The default skill: a fair player.
  static constexpr float kDefaultSkill = 0.5f;

  // Plays the engine's current scene through `input`; `skill` in 0..1 sets the aim error and
  // the reaction time; `seed` varies its small decisions.
  AutoplayBot(sp::Engine& engine, BotInput& input, float skill, std::uint64_t seed);
  // Look, decide and act for the coming frame; call once before each engine step.
  void Think();
  // What the bot has done so far.
  [[nodiscard]] const BotTally& tally() const { return tally_; }

private:
  struct Target {
    sp::Handle<sp::GameObject> object;
    glm::vec3 aim{0.0f}; // the point the eye sees
    float distance = 0.0f;
    bool vehicle = false;  // a tank or a helicopter: bullets do nothing to it
    bool airborne = false; // a helicopter: out of a grenade's reach
  };
  struct Eye {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
  };
  struct Hud {
    int health = 0, magazine = 0, reserve = 0, packs = 0;
    int grenades = 0, missiles = 0; // the consumables line
    bool hitMarker = false;
    std::string weapon; // the name of the weapon in hand
  };
  // A throw or a rocket shot under way: the weapon taken up, aimed, fired, put away.
  enum class Blast { None, Grenade, Rocket };

  [[nodiscard]] std::optional<Eye> See() const;
  [[nodiscard]] Hud ReadHud() const;
  [[nodiscard]] std::vector<Target> VisibleTargets(const Eye& eye) const;
  // The nearest enemy the ears pick out (a gun firing, an engine), else where the last was heard.
  [[nodiscard]] std::optional<glm::vec3> Heard(const Eye& eye);
  [[nodiscard]] std::optional<glm::vec3> Ahead(const Eye& eye) const;
  // Somewhere not yet been to, for when nothing is heard and the road is walked.
  [[nodiscard]] std::optional<glm::vec3> Explore(const Eye& eye);
  void SpotCrates(const Eye& eye);
  // The nearest crate seen and not given up as out of reach.
  [[nodiscard]] std::optional<glm::vec3> NearestCrate(const Eye& eye);
  [[nodiscard]] std::optional<glm::vec3> CoverFrom(glm::vec3 threat) const;
  [[nodiscard]] bool TapVisibleButtons();
  // The length of the health bar over a soldier's head, or -1 for none.
  [[nodiscard]] static float HealthBar(const sp::Handle<sp::GameObject>& enemy);
  void AimAt(const Eye& eye, glm::vec3 point, float& yawError, float& pitchError);
  // Turns toward `point` and to the look pitch (degrees) that lobs a grenade onto it.
  void AimLob(const Eye& eye, glm::vec3 point, float pitch, float& yawError, float& pitchError);
  // Fights with explosives this frame: rockets at vehicles, grenades at tanks and groups.
  // False when there is nothing for them (the guns take over).
  [[nodiscard]] bool UseExplosives(const Eye& eye, const Hud& hud, const std::vector<Target>& seen);
  // --- The steps of Think, in its order; a step that answers true ends the frame's thinking ---
  // Nothing to see or time stands still: let go of everything.
  void LetGo();
  // Shots fired and hits seen (the magazine count, the hit marker, the soldier's health bar).
  void CountShotsAndHits(const Hud& hud);
  // A health pack when hurt, a reload (or the next gun) on an empty magazine.
  void HealAndReload(const Hud& hud);
  // Grenades and rockets spent, and the medkits held.
  void CountExplosives(const Hud& hud);
  // Back away from a vehicle too near for a rocket.
  [[nodiscard]] bool BackAwayFromNearVehicle(const Eye& eye, const Hud& hud, const std::vector<Target>& seen);
  // Every gun empty for a while: off to a crate.
  [[nodiscard]] bool SeekRoundsWhenDry(const Eye& eye, const Hud& hud);
  // A soldier just out of sight: wait for it, aimed where it was.
  [[nodiscard]] bool WaitForDuckedSoldier(const Eye& eye, const Hud& hud, const std::vector<Target>& seen);
  // No soldier in sight: crates, what was heard, the road ahead, places not yet seen.
  void Roam(const Eye& eye, const Hud& hud);
  // Soldiers in sight: the one to fight, then moving and firing.
  void Fight(const Eye& eye, const Hud& hud, const std::vector<Target>& seen);
  // Into cover when hurt or reloading, else to a crate near by, round cover, or in to range.
  void MoveInFight(const Eye& eye, const Hud& hud, const std::vector<Target>& seen, const Target& target);
  // Bursts once the sight is on and the gun's line is clear; a blocked line sends the bot round.
  void FireInBursts(const Eye& eye, const Hud& hud, const Target& target, float offBy);
  // Takes a gun back up after a throw or a rocket (or when the game put one away).
  void TakeUpGun(const Hud& hud);
  void EndBlast(int cooldown);
  // Whether the rounds of the gun in hand would reach `target` (not a low wall before it).
  [[nodiscard]] bool GunLineClear(const Eye& eye, const Target& target) const;
  // Whether a rocket fired now would fly clear of anything near on its way to `target`.
  [[nodiscard]] bool ClearShot(const Eye& eye, const Target& target) const;
  // A new small aim error every little while, as a hand wavers.
  void RenewAimError();
  void WalkTo(const Eye& eye, glm::vec3 goal, bool faceIt);
  void Hold(std::string_view action, bool down);
  void Tap(std::string_view action);

  sp::Engine& engine_;
  BotInput& input_;
  // What the bot looks for by type, found once for the level (the eye, the HUD, the road).
  mutable BotFinds<sp::Camera> cameras_;
  mutable BotFinds<sp::fps::FpsHud> huds_;
  mutable BotFinds<scenes::LoadoutCounts> loadoutCounts_;
  mutable BotFinds<enemies::TurretGun> turrets_;
  mutable BotFinds<level::TriggerCollision> roadTriggers_;
  float skill_;
  std::mt19937 random_;
  BotTally tally_;
  // Held actions, so a press or release is sent only on a change.
  std::vector<std::string_view> held_;
  std::vector<glm::vec3> path_;
  glm::vec3 pathGoal_{0.0f};
  int pathAge_ = 0;
  glm::vec3 aimError_{0.0f}; // the offset of this aim, in metres per metre of distance
  int aimErrorAge_ = 0;
  int sightFrames_ = 0; // frames the current target has been in view
  sp::Handle<sp::GameObject> current_;
  int lastMagazine_ = -1;
  bool lastHitMarker_ = false;
  float lastBar_ = -1.0f;
  int burstFrames_ = 0;
  int pauseFrames_ = 0;
  int tapCooldown_ = 0;
  int actionCooldown_ = 0;
  std::optional<glm::vec3> cover_;
  int coverFrames_ = 0;
  int frame_ = 0;
  int stuckFrames_ = 0;
  glm::vec3 lastPosition_{0.0f};
  int dryFrames_ = 0;                                   // frames the HUD has shown no round at all
  std::vector<sp::Handle<sp::GameObject>> crates_;      // resupply crates seen and still there
  std::vector<sp::Handle<sp::GameObject>> unreachable_; // crates walked at in vain
  sp::Handle<sp::GameObject> crateChase_;               // the crate gone for now
  float crateBest_ = 0.0f;                              // the nearest it has come to it
  int crateSince_ = 0, crateFrame_ = -1;                // when it last came nearer; the frame looked
  Blast blast_ = Blast::None;
  int blastFrames_ = 0;                // frames into the current throw or shot
  glm::vec3 blastAt_{0.0f};            // where it goes
  sp::Handle<sp::GameObject> blastOn_; // the vehicle a rocket is for
  int blastCooldown_ = 0;              // frames before the next throw or shot
  int blastPress_ = 0;                 // frames the fire button stays down for it
  int blastWait_ = 0;                  // frames before the next rocket of this attack
  int aimedFrames_ = 0;                // frames the aim has held on it
  std::vector<glm::vec3> trail_;       // where the bot has been, a point a second
  std::optional<glm::vec3> explore_;   // the place it is looking around for now
  int exploreUntil_ = 0;               // the frame it gives that place up
  int lookAroundFrames_ = 0;           // frames left of a look all round
  int missed_ = 0;                     // rounds fired since the last hit
  int closeInFrames_ = 0;              // frames left of walking at a target the rounds do not reach
  float strafe_ = 1.0f;                // the side it steps to when already near it
  int gunBlockedFrames_ = 0;           // frames the gun's line has met something before the target
  glm::vec3 heard_{0.0f};              // where an enemy was last heard
  int heardFrame_ = -1;                // and when
  glm::vec3 lastSeen_{0.0f};           // where the last soldier in view was
  int lastSeenFrame_ = -1;             // and when
  int blockedFrames_ = 0;              // frames something has stood in the rocket's way
  glm::vec3 leadLast_{0.0f};           // where the vehicle a rocket is for was last seen
  glm::vec3 leadVelocity_{0.0f};       // and how fast it moves
  int gunFrames_ = 0;                  // frames since the last try to take a gun back up
  int gunTry_ = 0;                     // which gun the next try picks
  int lastGrenades_ = -1, lastMissiles_ = -1;
};

} // namespace app
