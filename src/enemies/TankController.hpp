#pragma once
// An enemy tank: drives on the navigation mesh to its stand-by point with a dummy turret,
// swaps in the working turret there, keeps turret and machine gun trained on the player and
// fires a shell every 4.5 s. Only explosions hurt it; destroyed, it falls apart into loose
// pieces beside its wreck, reports the kill and goes 6 s later.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "fps/Hit.hpp"

namespace sp {
class GameObject;
class NavMeshAgent;
} // namespace sp

namespace enemies {

class TankController final : public sp::ComponentOf<TankController>, public sp::fps::Damageable {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "TankController";
  // The flags, the parts, the sounds, the hit points, the aim directions and every cycle, for the console.
  static void Reflect(sp::TypeBuilder<TankController>& t);
  // Operations it calls on itself later, by their declared names.
  static constexpr sp::Message<> kReturnTOGround{"ReturnTOGround"};

  static constexpr int kLife = 50;                             // hit points when created
  static constexpr float kStandbyReach = 1.0f;                 // remaining path below this is "arrived"
  static constexpr float kAimRate = 2.0f;                      // turning factor per second of the aimed parts
  static constexpr double kShellPeriod = 4.5;                  // seconds between shells
  static constexpr double kMgPeriod = 0.5;                     // seconds between machine-gun bursts
  static constexpr double kMgReplay = 0.2;                     // seconds to the burst's second shot
  static constexpr double kMuzzleTime = 0.1;                   // seconds a flash stays
  static constexpr double kRemoveDelay = 6.0;                  // seconds from the death to the removal
  static constexpr double kSettleDelay = 0.2;                  // seconds the pieces are held by their drag
  static constexpr float kPieceMass = 1000.0f;                 // mass of each loose piece
  static constexpr float kPieceDrag = 10.0f;                   // drag holding the pieces while they settle
  static constexpr float kHatchMass = 100.0f;                  // the small part named "polySurface646"
  static constexpr glm::vec3 kHatchSize{0.01f, 0.015f, 0.06f}; // that part's box once it falls free

  bool Standby_Check = false;                         // stand-by position reached
  bool Destroyed_Check = false;                       // destroyed; the frame's behaviour stops
  bool Lets_Fire = false;                             // main-gun cycle started
  bool IamIn = false;                                 // while set the main gun holds fire and its cycle ends
  bool DieCheck = false;                              // death carried out
  bool FirstTime = false;                             // started: the main gun may begin once at stand-by
  sp::Handle<sp::GameObject> FakeTurret;              // the dummy turret shown while driving
  sp::Handle<sp::GameObject> Turret;                  // the working turret shown from stand-by on
  sp::Handle<sp::GameObject> TankBullet;              // shell template (carries Tank_Bullet)
  sp::Handle<sp::GameObject> BulletPos;               // where shells appear
  sp::Handle<sp::GameObject> Player;                  // "PlayerBody"; everything aims at it
  sp::Handle<sp::GameObject> StandBy_Position;        // where the tank drives to
  sp::Handle<sp::GameObject> MachineGun;              // the gun of the machine-gun mount
  sp::Handle<sp::GameObject> Mg_Body;                 // the mount's body
  sp::Handle<sp::GameObject> Mg_Bullet;               // machine-gun bullet template
  sp::Handle<sp::GameObject> Mg_Pos;                  // where those bullets appear
  sp::Handle<sp::GameObject> Mg_Muzzle;               // the machine gun's flash
  sp::Handle<sp::GameObject> Gunner;                  // the gunner figure, hidden at death
  std::vector<sp::Handle<sp::GameObject>> EnemyParts; // become loose pieces at death
  std::vector<sp::Handle<sp::GameObject>> Bodies;     // 0 the intact hull, 1 the wreck
  std::string Mg_Sound;                               // machine-gun shot
  std::string T_Sound;                                // main-gun shot
  sp::Handle<sp::NavMeshAgent> Tank_Nav;              // the agent on this object, taken at start
  int Tank_Life = kLife;                              // hit points
  // The aimed parts' working look rotations.
  glm::quat MG_Rotation{1, 0, 0, 0}, Body_Rotation{1, 0, 0, 0}, Turret_Rotation{1, 0, 0, 0};
  // Their working directions toward the player.
  glm::vec3 MG_Direction{0.0f}, Body_Direction{0.0f}, Turret_Direction{0.0f};

  // Finds the player.
  void Awake() override;
  // Finds the player again, takes the agent and sends it to the stand-by position.
  void Start() override;
  // The drive, the turret swap, the main gun's start and the aiming.
  void Update() override;

  // Damage from explosions: the first 50 use up the points, the next hit destroys.
  void Dg(int Damage);
  // Blasts count as Dg in whole points; bullets and splash do not hurt a tank.
  sp::fps::HitResult TakeHit(const sp::fps::Hit& hit) override;
  // Destroy the tank: pieces, wreck, kill report, removal.
  void Die();
  // The main-gun cycle: a shell every 4.5 s until IamIn is set.
  sp::Routine Tank_Fire();
  // The machine-gun cycle: a two-shot burst every 0.5 s until the main gun is started.
  sp::Routine MG_Fire();
  // Turn the parts into loose physics pieces, held by drag for a moment.
  void DestroyThisTank();

private:
  // Let the pieces fall freely.
  void ReturnTOGround();
  // The burst's second shot.
  sp::Routine Mg_SoundReplay();
  // Show the machine gun's flash and hide it again shortly.
  void Mg_Muz_Fire();
  sp::Routine Mg_Muz_Stop();
  // Play a legacy clip of the tank's model, if the tank has one of the two names.
  void PlayClip(const char* js122Clip, const char* t90Clip);
  // Turn one aimed part toward the player.
  void Aim(sp::GameObject* part, glm::quat& rotation, glm::vec3& direction, float factor);
};

} // namespace enemies
