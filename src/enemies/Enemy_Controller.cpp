#include "enemies/Enemy_Controller.hpp"

#include <algorithm>
#include <cmath>

#include "anim/Animator.hpp"
#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Bullet.hpp"
#include "level/GameManager.hpp"
#include "level/Roster.hpp"
#include "nav/NavMeshAgent.hpp"
#include "physics/BoxCollider.hpp"
#include "progress/ProgressKeys.hpp"
#include "render/MeshRenderer.hpp"

namespace enemies {

namespace {
constexpr float kPatrolSpeed = 1.25f;                   // units per second along the soldier's facing
constexpr float kSideStepSpeed = 1.0f;                  // units per second sideways
constexpr double kPatrolWalk = 5.5, kPatrolStand = 5.0; // seconds of each half of a patrol lap
constexpr double kAlertDelayMax = 1.2;                  // longest wait, in seconds, from the alarm to the alert
constexpr double kFiring = 3.0;                         // seconds of firing before the soldier seeks cover
constexpr double kColliderDelay = 0.5;                  // seconds from a duck or a rise to the collider's change
// The cover half of the firing cycle, in seconds.
constexpr double kStepOut = 2.0;   // a side-step out to cover, and the step back
constexpr double kCoverHold = 4.0; // in cover (or standing by) before coming out
constexpr double kCoverRise = 1.0; // out of cover before the next burst
// Harder level modes make soldiers tougher and their shots hurt more.
constexpr int kMediumMode = 2, kHardMode = 3;
constexpr int kMediumLife = 25, kHardLife = 50;
constexpr float kMediumDamage = 0.1f, kHardDamage = 0.2f;
// Soldiers wear one of the first this-many heads of the catalogue.
constexpr int kHeadChoices = 2;
constexpr float kWalkingAnimSpeed = 0.85f;
constexpr float kArrived = 1.0f; // remaining path at which the soldier counts as there
constexpr float kStoppingDistance = 0.8f;
constexpr float kChaseRange = 15.0f;

// What each soldier type gets at start.
struct TypeRow {
  int weapons;      // animator "Weapons": 1 pistol, 2 rifle
  bool searchFlash; // takes the first active "Enemy_MuzzleFlash" of the scene
  bool rifleFlash;  // the flash it takes is the rifle one
  int life;
  float bulletDamage;
  float animSpeed;
};
constexpr TypeRow kTypes[Enemy_Controller::kTypeCount] = {
    {1, true, false, 40, 0.05f, 1.0f}, {1, false, false, 40, 0.1f, 1.0f}, {2, true, true, 60, 0.1f, 0.8f},
    {2, true, true, 60, 0.125f, 0.9f}, {2, true, true, 60, 0.15f, 1.2f},
};

template <class T>
T* At(const std::vector<sp::Handle<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
}
} // namespace

void Enemy_Controller::Reflect(sp::TypeBuilder<Enemy_Controller>& t) {
  t.Field("Enemy_Anim", &Enemy_Controller::Enemy_Anim)
      .Field("Player", &Enemy_Controller::Player)
      .Field("PlayerBody", &Enemy_Controller::PlayerBody)
      .Field("PistolMuzzleFlash", &Enemy_Controller::PistolMuzzleFlash)
      .Field("RifleMuzzleFlash", &Enemy_Controller::RifleMuzzleFlash)
      .Field("Bullet", &Enemy_Controller::Bullet)
      .Field("DestroyedBody", &Enemy_Controller::DestroyedBody)
      .Field("DeadBody", &Enemy_Controller::DeadBody)
      .Field("DeadModel", &Enemy_Controller::DeadModel)
      .Field("Model", &Enemy_Controller::Model)
      .Field("EnemyNosel", &Enemy_Controller::EnemyNosel)
      .Field("PlayerBodyRuntime", &Enemy_Controller::PlayerBodyRuntime)
      .Field("Des_Pos", &Enemy_Controller::Des_Pos)
      .Field("EnemyLife", &Enemy_Controller::EnemyLife)
      .Field("EnemyWeapon", &Enemy_Controller::EnemyWeapon)
      .Field("DeadBody_Weapon", &Enemy_Controller::DeadBody_Weapon)
      .Field("AnimSpeed", &Enemy_Controller::AnimSpeed)
      .Field("BulletDamage", &Enemy_Controller::BulletDamage)
      .Field("FirstTime", &Enemy_Controller::FirstTime)
      .Field("Dead", &Enemy_Controller::Dead)
      .Field("Exploded", &Enemy_Controller::Exploded)
      .Field("DieCheck", &Enemy_Controller::DieCheck)
      .Field("Right", &Enemy_Controller::Right)
      .Field("Left", &Enemy_Controller::Left)
      .Field("Movement_Check", &Enemy_Controller::Movement_Check)
      .Field("Reached", &Enemy_Controller::Reached)
      .Field("Alert", &Enemy_Controller::Alert)
      .Field("OnAlert", &Enemy_Controller::OnAlert)
      .Field("PatrolingEnemy", &Enemy_Controller::PatrolingEnemy)
      .Field("MoveFro", &Enemy_Controller::MoveFro)
      .Field("EnemyType", &Enemy_Controller::EnemyType)
      .Field("Life", &Enemy_Controller::Life)
      .Field("EnemyDestination", &Enemy_Controller::EnemyDestination)
      .Field("EnemyFire", &Enemy_Controller::EnemyFire)
      .Field("EnemyDie", &Enemy_Controller::EnemyDie)
      .Field("EnemySoldier_Nav", &Enemy_Controller::EnemySoldier_Nav)
      .Op("TimetoAlert", &Enemy_Controller::TimetoAlert)
      .Op("AlertNow", &Enemy_Controller::AlertNow)
      .Op("Call_Fire", &Enemy_Controller::Call_Fire)
      .Op("Call_StopFire", &Enemy_Controller::Call_StopFire)
      .Op(kColl_Decrease, &Enemy_Controller::Coll_Decrease)
      .Op(kColl_Increase, &Enemy_Controller::Coll_Increase)
      .Op("Call_Player_Pistol_Muzzle", &Enemy_Controller::Call_Player_Pistol_Muzzle)
      .Op("Call_Player_Rifle_Muzzle", &Enemy_Controller::Call_Player_Rifle_Muzzle)
      .Op("Stop_Player_Pistol_Muzzle", &Enemy_Controller::Stop_Player_Pistol_Muzzle)
      .Op("Stop_Player_Rifle_Muzzle", &Enemy_Controller::Stop_Player_Rifle_Muzzle)
      .Op("Damage", &Enemy_Controller::Damage)
      .Op("Die", &Enemy_Controller::Die)
      .Op("Enemy_Texture", &Enemy_Controller::Enemy_Texture)
      .Op("Enemy_Life", &Enemy_Controller::Enemy_Life)
      .Op("MovementWalk_Controller", &Enemy_Controller::MovementWalk_Controller)
      .Op("Enemy0_Behavior", &Enemy_Controller::Enemy0_Behavior)
      .Op("Move", &Enemy_Controller::Move)
      .Op("Enemy_Behaviour", &Enemy_Controller::Enemy_Behaviour);
}

sp::Animator* Enemy_Controller::Anim() const { return Enemy_Anim.Get(); }
sp::NavMeshAgent* Enemy_Controller::Nav() const { return EnemySoldier_Nav.Get(); }

bool Enemy_Controller::NavRunning() const {
  const sp::NavMeshAgent* nav = Nav();
  return nav && nav->isActiveAndEnabled();
}

void Enemy_Controller::SetNavOn(bool on) {
  if (sp::NavMeshAgent* nav = Nav()) nav->SetEnabled(on);
}

void Enemy_Controller::Face(const sp::GameObject* target) {
  if (!target) return;
  sp::Transform& self = transform();
  glm::vec3 to = target->transform().position() - self.position();
  to.y = 0;
  // Standing on the target (or exactly below it) leaves the facing as it is.
  if (to.x * to.x + to.z * to.z < 1e-6f) return;
  self.LookAt(self.position() + to);
}

void Enemy_Controller::Start() {
  Enemy_Anim = gameObject().GetComponent<sp::Animator>();
  Player = level::Roster::Of(&level::Roster::Player);
  PlayerBodyRuntime = Player;
  PlayerBody = level::Roster::Of(&level::Roster::PlayerAim);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->Enlist(level::EnemyKind::Soldier, *this);
  EnemySoldier_Nav = gameObject().GetComponent<sp::NavMeshAgent>();
  FirstTime = true;
  ApplyType();
  SetNavOn(false);
  if (PatrolingEnemy) {
    if (sp::Animator* a = Anim()) a->SetBool("MoveForward", true);
    MoveFro = true;
    patrol_ = StartRoutine(Move());
    patrolling_ = true;
  }
  if (sp::Animator* a = Anim()) a->speed = kWalkingAnimSpeed;
}

bool Enemy_Controller::ApplyType() {
  // An unknown type gets no weapon, no flash and keeps the hit points the scene gave it.
  if (EnemyType < 0 || EnemyType >= kTypeCount) return false;
  const TypeRow& row = kTypes[EnemyType];
  if (sp::GameObject* w = At(EnemyWeapon, EnemyType)) {
    w->SetActive(true);
    if (sp::Transform* nosel = w->transform().Find("Nosel")) EnemyNosel = &nosel->gameObject();
  }
  if (sp::GameObject* w = At(DeadBody_Weapon, EnemyType)) w->SetActive(true);
  if (sp::Animator* a = Anim()) {
    a->SetInteger("Weapons", row.weapons);
    a->SetInteger("StartAnim", engine().random("soldiers").Range(0, 2));
  }
  Life = row.life;
  BulletDamage = row.bulletDamage;
  AnimSpeed = row.animSpeed;
  sp::Handle<sp::GameObject>& flash = row.rifleFlash ? RifleMuzzleFlash : PistolMuzzleFlash;
  // The search is scene-wide: each soldier takes (and hides) the first flash still showing,
  // which is its own when soldiers start one after another.
  if (row.searchFlash) flash = scene().FindWithTag("Enemy_MuzzleFlash");
  if (flash) flash->SetActive(false);
  return true;
}

void Enemy_Controller::FixedUpdate() {
  if (Dead) return;
  const float dt = engine().time().fixedDeltaTime();
  if (!Alert) {
    if (MoveFro && !OnAlert) transform().Translate(transform().forward() * kPatrolSpeed * dt);
    return;
  }
  if (patrolling_) {
    StopRoutine(patrol_);
    patrolling_ = false;
  }
  if (sp::Animator* a = Anim()) a->SetBool("MoveForward", false);
  switch (EnemyDestination) {
    case 1:
    case 2:
    case 3:
      if (Des_Pos) Enemy_Behaviour();
      if (!OnAlert) {
        SetNavOn(true);
        // Without a combat position the agent gets no destination: the soldier stays put.
        if (sp::NavMeshAgent* nav = Nav(); nav && Des_Pos) nav->SetDestination(Des_Pos->transform().position());
        OnAlert = true;
      }
      if (sp::NavMeshAgent* nav = Nav()) nav->stoppingDistance = kStoppingDistance;
      break;
    case 4:
      Face(Player.Get());
      if (!OnAlert) {
        if (sp::Animator* a = Anim()) a->SetBool("Attack", true);
        StartRoutine(Call_Fire());
        OnAlert = true;
      }
      break;
    case 0:
      if (!OnAlert) {
        SetNavOn(true);
        OnAlert = true;
      }
      break;
    default:
      break;
  }
}

void Enemy_Controller::Enemy_Behaviour() {
  sp::Animator* a = Anim();
  if (NavRunning()) {
    const float remaining = Nav()->remainingDistance();
    if (remaining > kArrived && !Movement_Check) {
      if (a) a->SetBool("Walk", true);
      Reached = true;
      Face(Des_Pos.Get());
    } else if (remaining <= kArrived && !Movement_Check && Reached) {
      if (a) {
        a->SetBool("Walk", false);
        a->speed = AnimSpeed;
        a->SetBool("Attack", true);
      }
      StartRoutine(Call_Fire());
      SetNavOn(false);
      Movement_Check = true;
    }
  }
  const float step = kSideStepSpeed * engine().time().fixedDeltaTime();
  if (Right) transform().Translate(transform().right() * step);
  if (Left) transform().Translate(-transform().right() * step);
  if (Movement_Check) Face(Player.Get());
}

void Enemy_Controller::TimetoAlert() { StartRoutine(AlertNow()); }

sp::Routine Enemy_Controller::AlertNow() {
  co_await sp::Wait{engine().random("soldiers").Range(0.0f, static_cast<float>(kAlertDelayMax))};
  Alert = true;
}

// Not recursion: Move() only creates the next lap's routine, which first runs once this one has
// handed it to StartRoutine and ended.
sp::Routine Enemy_Controller::Move() {
  co_await sp::Wait{kPatrolWalk};
  MoveFro = false;
  if (sp::Animator* a = Anim()) a->SetBool("MoveForward", false);
  co_await sp::Wait{kPatrolStand};
  if (sp::Animator* a = Anim()) a->SetBool("MoveForward", true);
  transform().Rotate({0, 180, 0});
  MoveFro = true;
  // The next lap is a routine of its own; this one ends here.
  patrol_ = StartRoutine(Move());
}

void Enemy_Controller::MovementWalk_Controller() {
  MoveFro = true;
  patrol_ = StartRoutine(Move());
  patrolling_ = true;
}

void Enemy_Controller::Enemy0_Behavior() {
  Face(Player.Get());
  sp::Animator* a = Anim();
  if (sp::NavMeshAgent* nav = Nav(); nav && nav->remainingDistance() > kChaseRange) {
    if (a) {
      a->SetBool("Walk", true);
      a->SetBool("Attack", false);
    }
    StopAllRoutines();
    patrolling_ = false;
    Movement_Check = true;
    return;
  }
  if (FirstTime) FirstTime = false;
  else if (!Movement_Check) return;
  if (a) {
    a->SetBool("Attack", true);
    a->SetBool("Walk", false);
  }
  StartRoutine(Call_Fire());
  Movement_Check = false;
}

sp::Routine Enemy_Controller::Call_Fire() {
  co_await sp::Wait{kFiring};
  StartRoutine(Call_StopFire());
  if (sp::Animator* a = Anim()) {
    a->SetBool("Attack", false);
    a->SetBool("Walk", false);
  }
}

sp::Routine Enemy_Controller::Call_StopFire() {
  auto set = [this](const char* name, bool on) {
    if (sp::Animator* a = Anim()) a->SetBool(name, on);
  };
  // Steps a and b: into cover.
  int destination = EnemyDestination;
  if (destination == 1) {
    set("TakeCover", true);
    set("StayinCover", true);
    Invoke(kColl_Decrease, kColliderDelay);
    co_await sp::Wait{kCoverHold};
  } else if (destination == 2 || destination == 3) {
    const bool right = destination == 2;
    set(right ? "Right" : "Left", true);
    (right ? Right : Left) = true;
    co_await sp::Wait{kStepOut};
    set("StayinCover", true);
    set(right ? "Right" : "Left", false);
    (right ? Right : Left) = false;
    co_await sp::Wait{kCoverHold};
  } else {
    co_await sp::Wait{kCoverHold};
  }
  // Steps c and d: out again, by the destination as it is now.
  destination = EnemyDestination;
  if (destination == 1) {
    set("TakeCover", false);
    set("StayinCover", false);
    co_await sp::Wait{kCoverRise};
  } else if (destination == 2 || destination == 3) {
    const bool back = destination == 2; // a right step comes back to the left
    set("StayinCover", false);
    set(back ? "Left" : "Right", true);
    (back ? Left : Right) = true;
    co_await sp::Wait{kStepOut};
    set(back ? "Left" : "Right", false);
    (back ? Left : Right) = false;
    co_await sp::Wait{kCoverRise};
  } else {
    co_await sp::Wait{kCoverRise};
  }
  // Step e: fire again.
  StartRoutine(Call_Fire());
  set("Attack", true);
  Invoke(kColl_Increase, kColliderDelay);
}

void Enemy_Controller::Coll_Decrease() {
  if (auto* box = gameObject().GetComponent<sp::BoxCollider>())
    box->SetCenterAndSize({0, kCrouchCentre, 0}, {kColliderWidth, kCrouchHeight, kColliderWidth});
}

void Enemy_Controller::Coll_Increase() {
  if (auto* box = gameObject().GetComponent<sp::BoxCollider>())
    box->SetCenterAndSize({0, kStandCentre, 0}, {kColliderWidth, kStandHeight, kColliderWidth});
}

void Enemy_Controller::Call_Player_Pistol_Muzzle() { Shoot(true); }
void Enemy_Controller::Call_Player_Rifle_Muzzle() { Shoot(false); }

void Enemy_Controller::Stop_Player_Pistol_Muzzle() {
  if (PistolMuzzleFlash) PistolMuzzleFlash->SetActive(false);
}

void Enemy_Controller::Stop_Player_Rifle_Muzzle() {
  if (RifleMuzzleFlash) RifleMuzzleFlash->SetActive(false);
}

void Enemy_Controller::Shoot(bool pistol) {
  sp::Animator* a = Anim();
  // A dead soldier, or a player that is no longer the player, ends the firing for good.
  if (Dead || !PlayerBodyRuntime || PlayerBodyRuntime->name() != "Player") {
    if (a) {
      a->SetBool("Attack", false);
      a->SetBool("Walk", false);
    }
    StopAllRoutines();
    patrolling_ = false;
    return;
  }
  if (sp::GameObject* flash = (pistol ? PistolMuzzleFlash : RifleMuzzleFlash).Get()) flash->SetActive(true);
  // A soldier without a weapon in hand has no muzzle to fire from.
  if (Bullet && EnemyNosel) {
    sp::GameObject& shot = scene().Instantiate(*Bullet, EnemyNosel->transform().position(), glm::quat(1, 0, 0, 0));
    const bool ownDamage = pistol || (EnemyType >= 2 && EnemyType < kTypeCount);
    if (auto* b = shot.GetComponent<enemies::Bullet>(); b && ownDamage) b->BulletDamage = BulletDamage;
    shot.SetTag("EnemyBullet");
    if (PlayerBody) shot.transform().LookAt(PlayerBody->transform().position());
  }
  if (progress::Read(progress::Sound) == 1) {
    const int index = pistol ? 0 : EnemyType;
    auto* source = gameObject().GetComponent<sp::AudioSource>();
    if (source && index >= 0 && index < static_cast<int>(EnemyFire.size()) &&
        !EnemyFire[static_cast<std::size_t>(index)].empty())
      source->PlayOneShot(EnemyFire[static_cast<std::size_t>(index)], 1.0f);
  }
}

void Enemy_Controller::Enemy_Texture() {
  level::GameManager* catalogue = level::GameManager::Instance.Get();
  if (!catalogue) return;
  sp::MeshRenderer* renderers[] = {Model.Get(), DeadModel.Get()};
  const auto& heads = catalogue->Head;
  if (!heads.empty()) {
    const int pick = engine().random("soldiers").Range(0, std::min<int>(kHeadChoices, static_cast<int>(heads.size())));
    for (sp::MeshRenderer* r : renderers)
      if (r && !r->materials.empty())
        r->materials[0].SetTexture(sp::Material::kMainTex, heads[static_cast<std::size_t>(pick)]);
  }
  const auto& bodies = catalogue->Body;
  if (EnemyType >= 0 && EnemyType < static_cast<int>(bodies.size()))
    for (sp::MeshRenderer* r : renderers)
      if (r && r->materials.size() > 2)
        r->materials[2].SetTexture(sp::Material::kMainTex, bodies[static_cast<std::size_t>(EnemyType)]);
}

void Enemy_Controller::Enemy_Life() {
  switch (progress::Read(progress::LevelMode)) {
    case kMediumMode:
      Life += kMediumLife;
      BulletDamage += kMediumDamage;
      break;
    case kHardMode:
      Life += kHardLife;
      BulletDamage += kHardDamage;
      break;
    default:
      break;
  }
}

} // namespace enemies
