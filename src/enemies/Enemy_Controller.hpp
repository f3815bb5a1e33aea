#pragma once
// An enemy soldier, on its root object: picks its weapon and strength from its type, stands
// or patrols until alerted, then walks to its combat position and alternates firing at the
// player with ducking or side-stepping into cover until it dies. Its shots are fired by the
// animation's clip events; damage and death are further down (Damage, Die).

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "fps/Hit.hpp"

namespace sp {
class Animator;
class GameObject;
class MeshRenderer;
class NavMeshAgent;
} // namespace sp

namespace enemies {

class Enemy_Controller final : public sp::ComponentOf<Enemy_Controller>, public sp::fps::Damageable {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Enemy_Controller";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<Enemy_Controller>& t);
  // Operations it calls on itself later, by their declared names.
  static constexpr sp::Message<> kColl_Decrease{"Coll_Decrease"};
  static constexpr sp::Message<> kColl_Increase{"Coll_Increase"};

  // Soldier types are 0..4; each has a weapon slot in EnemyWeapon and DeadBody_Weapon.
  static constexpr int kTypeCount = 5;
  // Box collider while standing and while crouched in cover.
  static constexpr float kStandHeight = 1.4f, kStandCentre = 0.8f;
  static constexpr float kCrouchHeight = 1.05f, kCrouchCentre = 0.5f; // crouched
  static constexpr float kColliderWidth = 0.6f;                       // both

  sp::Handle<sp::Animator> Enemy_Anim;                     // the animator on this object
  sp::Handle<sp::GameObject> Player;                       // "Player"; the soldier faces it
  sp::Handle<sp::GameObject> PlayerBody;                   // "PlayerPlayerBody"; shots aim at it
  sp::Handle<sp::GameObject> PistolMuzzleFlash;            // shown at each pistol shot
  sp::Handle<sp::GameObject> RifleMuzzleFlash;             // shown at each rifle shot
  sp::Handle<sp::GameObject> Bullet;                       // bullet template
  sp::Handle<sp::GameObject> DestroyedBody;                // the live body, hidden at death
  sp::Handle<sp::GameObject> DeadBody;                     // the ragdoll, shown at death
  sp::Handle<sp::MeshRenderer> DeadModel;                  // ragdoll renderer carrying the skins
  sp::Handle<sp::MeshRenderer> Model;                      // live renderer carrying the skins
  sp::Handle<sp::GameObject> EnemyNosel;                   // muzzle point of the weapon in hand
  sp::Handle<sp::GameObject> PlayerBodyRuntime;            // same as Player; shots stop once it is renamed
  sp::Handle<sp::GameObject> Des_Pos;                      // combat position for destinations 1..3
  sp::Handle<sp::GameObject> EnemyLife;                    // health bar; its x scale shrinks per hit
  std::vector<sp::Handle<sp::GameObject>> EnemyWeapon;     // one per type, inactive in the template
  std::vector<sp::Handle<sp::GameObject>> DeadBody_Weapon; // the ragdoll's matching weapons
  float AnimSpeed = 1.0f;                                  // animator speed once at the combat position
  float BulletDamage = 0.0f;                               // carried by each bullet fired
  bool FirstTime = false;                                  // set at start; the chase step's first call
  bool Dead = false;                                       // set during the death; stops the physics step and the shots
  bool Exploded = false;                                   // killed by an area attack
  bool DieCheck = false;                                   // death carried out
  bool Right = false;                                      // side-step to the right in progress
  bool Left = false;                                       // side-step to the left in progress
  bool Movement_Check = false;                             // combat position reached
  bool Reached = false;                                    // seen walking toward it
  bool Alert = false;                                      // the soldier fights; nothing clears it
  bool OnAlert = false;                                    // one-time alert set-up done
  bool PatrolingEnemy = false;                             // patrols until alerted
  bool MoveFro = false;                                    // patrol walk in progress
  int EnemyType = 0;                                       // 0..4; anything else gets no weapon
  int Life = 0;                                            // hit points
  int EnemyDestination = 0;                      // 0 stand by, 1 cover, 2 step right, 3 step left, 4 fight in place
  std::vector<std::string> EnemyFire;            // shot sounds: 0 pistol, else by type
  std::vector<std::string> EnemyDie;             // death sounds, one of the first four at random
  sp::Handle<sp::NavMeshAgent> EnemySoldier_Nav; // the agent on this object

  // The set-up by type (once the object is active).
  void Start() override;
  // The patrol walk before the alert, the destination's behaviour after it.
  void FixedUpdate() override;

  // Start the staggered alert (the player's first shot calls this on every soldier).
  void TimetoAlert();
  // Wait 0..1.2 s, then fight.
  sp::Routine AlertNow();
  // The firing half of the cycle, then the cover half; they start each other.
  sp::Routine Call_Fire();
  sp::Routine Call_StopFire(); // the cover half, by EnemyDestination
  // Box collider to the crouching / standing size.
  void Coll_Decrease();
  void Coll_Increase(); // standing
  // One shot, fired by the attack clips' events.
  void Call_Player_Pistol_Muzzle();
  void Call_Player_Rifle_Muzzle(); // the rifle's
  // The pistol's flash off again.
  void Stop_Player_Pistol_Muzzle();
  void Stop_Player_Rifle_Muzzle(); // the rifle's
  // One hit of that many points; the hit after the points run out kills.
  void Damage(int Damage);
  // Shots and splash count as Damage in whole points (truncated); blasts are for armour (the
  // rockets, shells and drums that reach a soldier kill it through BlownUp).
  sp::fps::HitResult TakeHit(const sp::fps::Hit& hit) override;
  // Killed by an area attack: dies and is marked as exploded.
  void BlownUp();
  // Kill the soldier (once): ragdoll, sound, kill report, dropped weapon.
  void Die();

private:
  // Skins from the level catalogue (the start clip's event calls it).
  void Enemy_Texture();
  // The difficulty bonus by "LevelMode".
  void Enemy_Life();
  // Start patrolling.
  void MovementWalk_Controller();
  // A chase-and-fire step: walk while far, fire once near.
  void Enemy0_Behavior();
  // The patrol: walk 5.5 s, stand 5 s, turn about, again.
  sp::Routine Move();
  // The walk to the combat position and what follows it, once per physics step.
  void Enemy_Behaviour();

  // Turn about the vertical axis to face a point.
  void Face(const sp::GameObject* target);
  // The set-up of one soldier type; false for a type outside 0..4.
  bool ApplyType();
  // One shot of the pistol or the rifle operation.
  void Shoot(bool pistol);
  // The animator and agent taken at start, or null.
  [[nodiscard]] sp::Animator* Anim() const;
  [[nodiscard]] sp::NavMeshAgent* Nav() const;
  // The agent is on the object, on and active.
  [[nodiscard]] bool NavRunning() const;
  // Switch the agent on or off, when there is one.
  void SetNavOn(bool on);

  sp::RoutineId patrol_{}; // the patrol lap running now
  bool patrolling_ = false;
};

} // namespace enemies
