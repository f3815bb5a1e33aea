/*
 * Runs a tank from its drive to its wreck. Start sends it to StandBy_Position; Update waits for
 * the arrival, swaps the turrets, starts the shell cycle and from then on turns the guns towards
 * the player. Tank_Fire and MG_Fire keep going by starting a new run of themselves, with Lets_Fire
 * deciding which of them repeats. Damage passes from TakeHit to Dg and at last to Die, which stops
 * the routines, loosens the parts and reports the kill; ReturnTOGround later lets the pieces drop.
 */
#include "enemies/TankController.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <glm/geometric.hpp>

#include "anim/LegacyAnimation.hpp"
#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Tank_Bullet.hpp"
#include "enemies/VehicleParts.hpp"
#include "level/Roster.hpp"
#include "nav/NavMeshAgent.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

namespace {
// The one part of both tank models whose collider is replaced by a small one as it falls.
constexpr const char* kHatch = "polySurface646";
} // namespace

void TankController::Reflect(sp::TypeBuilder<TankController>& t) {
  t.Field("Standby_Check", &TankController::Standby_Check)
      .Field("Destroyed_Check", &TankController::Destroyed_Check)
      .Field("Lets_Fire", &TankController::Lets_Fire)
      .Field("IamIn", &TankController::IamIn)
      .Field("DieCheck", &TankController::DieCheck)
      .Field("FirstTime", &TankController::FirstTime)
      .Field("FakeTurret", &TankController::FakeTurret)
      .Field("Turret", &TankController::Turret)
      .Field("TankBullet", &TankController::TankBullet)
      .Field("BulletPos", &TankController::BulletPos)
      .Field("Player", &TankController::Player)
      .Field("StandBy_Position", &TankController::StandBy_Position)
      .Field("MachineGun", &TankController::MachineGun)
      .Field("Mg_Body", &TankController::Mg_Body)
      .Field("Mg_Bullet", &TankController::Mg_Bullet)
      .Field("Mg_Pos", &TankController::Mg_Pos)
      .Field("Mg_Muzzle", &TankController::Mg_Muzzle)
      .Field("Gunner", &TankController::Gunner)
      .Field("EnemyParts", &TankController::EnemyParts)
      .Field("Bodies", &TankController::Bodies)
      .Field("Mg_Sound", &TankController::Mg_Sound)
      .Field("T_Sound", &TankController::T_Sound)
      .Field("Tank_Nav", &TankController::Tank_Nav)
      .Field("Tank_Life", &TankController::Tank_Life)
      .Field("MG_Direction", &TankController::MG_Direction)
      .Field("Body_Direction", &TankController::Body_Direction)
      .Field("Turret_Direction", &TankController::Turret_Direction)
      .Op("Dg", &TankController::Dg)
      .Op("Die", &TankController::Die)
      .Op("Tank_Fire", &TankController::Tank_Fire)
      .Op("MG_Fire", &TankController::MG_Fire)
      .Op("DestroyThisTank", &TankController::DestroyThisTank)
      .Op(kReturnTOGround, &TankController::ReturnTOGround)
      .Op("Mg_SoundReplay", &TankController::Mg_SoundReplay)
      .Op("Mg_Muz_Fire", &TankController::Mg_Muz_Fire)
      .Op("Mg_Muz_Stop", &TankController::Mg_Muz_Stop);
}

void TankController::Awake() { Player = level::Roster::Of(&level::Roster::PlayerBody); }

void TankController::Start() {
  Player = level::Roster::Of(&level::Roster::PlayerBody);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->Enlist(level::EnemyKind::Tank, *this);
  FirstTime = true;
  Tank_Nav = gameObject().GetComponent<sp::NavMeshAgent>();
  if (sp::NavMeshAgent* nav = Tank_Nav.Get(); nav && StandBy_Position)
    nav->SetDestination(StandBy_Position->transform().position());
}

void TankController::Update() {
  if (Destroyed_Check) return;
  const sp::NavMeshAgent* nav = Tank_Nav.Get();
  // Without an agent the distance counts as 0, as if the tank had arrived.
  const float remaining = nav ? nav->remainingDistance() : 0.0f;
  if (remaining < kStandbyReach) {
    if (!Standby_Check) {
      if (FakeTurret) FakeTurret->SetActive(false);
      if (Turret) Turret->SetActive(true);
      // Not cleared again here, so a tank that ends up out of reach later keeps aiming and firing.
      // The return puts off the first aiming to the next frame.
      Standby_Check = true;
      return;
    }
  } else if (!Standby_Check) {
    return;
  }
  // Lets_Fire also marks the cycle as started; without it each frame would start another
  // Tank_Fire.
  if (FirstTime && !Lets_Fire) {
    StartRoutine(Tank_Fire());
    Lets_Fire = true;
  }
  const float factor = kAimRate * static_cast<float>(engine().time().deltaTime());
  Aim(MachineGun.Get(), MG_Rotation, MG_Direction, factor);
  Aim(Mg_Body.Get(), Body_Rotation, Body_Direction, factor);
  Aim(Turret.Get(), Turret_Rotation, Turret_Direction, factor);
}

// Turns a part by a share of the angle left, so it slows as it closes in: with a factor of 0.1, a
// part 40 degrees off turns 4 degrees, then 3.6. The clamp stops a long frame from turning it past
// the target.
void TankController::Aim(sp::GameObject* part, glm::quat& rotation, glm::vec3& direction, float factor) {
  const sp::GameObject* target = Player.Get();
  if (!part || !target) return;
  const glm::vec3 to = target->transform().position() - part->transform().position();
  // A zero vector can't be normalized; the part keeps its rotation for this frame.
  if (glm::length(to) < 1e-6f) return;
  direction = glm::normalize(to);
  rotation = LookRotation(direction);
  part->transform().SetRotation(glm::slerp(part->transform().rotation(), rotation, glm::clamp(factor, 0.0f, 1.0f)));
}

void TankController::PlayClip(const char* js122Clip, const char* t90Clip) {
  auto* clips = gameObject().GetComponent<sp::LegacyAnimation>();
  if (!clips) return;
  // Any other object name plays nothing. OilDrum_Explosion tests for the same two names, so a
  // rename affects both.
  if (gameObject().name() == "JS 122") clips->Play(js122Clip);
  else if (gameObject().name() == "T-90") clips->Play(t90Clip);
}

sp::Routine TankController::Tank_Fire() {
  co_await sp::Wait{kShellPeriod};
  // Ends the cycle for as long as Lets_Fire stays true, since Update starts a new one only when it
  // is false.
  if (IamIn) co_return;
  if (TankBullet && BulletPos) {
    sp::GameObject& shell = scene().Instantiate(*TankBullet, BulletPos->transform().position(), transform().rotation());
    if (auto* bullet = shell.GetComponent<Tank_Bullet>(); bullet && bullet->Explosion) {
      ArmAgainstPlayer(*bullet->Explosion);
    }
    if (Player) shell.transform().LookAt(Player->transform().position());
    shell.SetName("Bomb");
  }
  if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !T_Sound.empty())
    source->PlayOneShot(T_Sound, 1.0f);
  PlayClip("Tank1_Turret_Fire", "Tank2_Turret_Fire");
  if (Lets_Fire) StartRoutine(Tank_Fire());
}

sp::Routine TankController::MG_Fire() {
  co_await sp::Wait{kMgPeriod};
  if (Mg_Bullet && Mg_Pos) {
    sp::GameObject& bullet = scene().Instantiate(*Mg_Bullet, Mg_Pos->transform().position(), transform().rotation());
    if (Player) bullet.transform().LookAt(Player->transform().position());
  }
  Mg_Muz_Fire();
  if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !Mg_Sound.empty())
    source->PlayOneShot(Mg_Sound, 1.0f);
  // A round gives one bullet but two flashes and sounds: the second pair comes from Mg_SoundReplay
  // after its own wait.
  StartRoutine(Mg_SoundReplay());
  PlayClip("Turret", "Turret2");
  // The reverse of Tank_Fire's test: the gun repeats until the shell cycle starts. A run already
  // waiting at that point still fires once, then ends.
  if (!Lets_Fire) StartRoutine(MG_Fire());
}

sp::Routine TankController::Mg_SoundReplay() {
  co_await sp::Wait{kMgReplay};
  Mg_Muz_Fire();
  if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !Mg_Sound.empty())
    source->PlayOneShot(Mg_Sound, 1.0f);
}

void TankController::Mg_Muz_Fire() {
  if (Mg_Muzzle) Mg_Muzzle->SetActive(true);
  StartRoutine(Mg_Muz_Stop());
}

sp::Routine TankController::Mg_Muz_Stop() {
  co_await sp::Wait{kMuzzleTime};
  if (Mg_Muzzle) Mg_Muzzle->SetActive(false);
}

// Emptying the life doesn't kill at once; the next call finds it at 0 or less and calls Die,
// whatever its amount. From a life of 100, two hits of 50 leave 0 and the third kills.
void TankController::Dg(int Damage) {
  // In 64 bits and held to the int range: a negative amount from outside must not overflow.
  if (Tank_Life > 0)
    Tank_Life = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{Tank_Life} - Damage, INT_MIN, INT_MAX));
  else if (!DieCheck) Die();
}

sp::fps::HitResult TankController::TakeHit(const sp::fps::Hit& hit) {
  using sp::fps::HitResult;
  // The negated comparison also turns away a NaN amount.
  if (hit.kind != sp::fps::DamageKind::Blast || !(hit.amount > 0.0f) || DieCheck) return HitResult::Ignored;
  Dg(sp::fps::WholePoints(hit.amount));
  // Dg calls Die directly, so DieCheck is already up to date here.
  return DieCheck ? HitResult::Killed : HitResult::Taken;
}

// Must run once per tank: Dg tests DieCheck before calling, while Die itself doesn't, and a second
// run would report the kill again.
void TankController::Die() {
  StopAllRoutines();
  SetEnabled(false);
  if (sp::NavMeshAgent* nav = Tank_Nav.Get()) nav->SetEnabled(false);
  if (Gunner) Gunner->SetActive(false);
  Destroyed_Check = true;
  DestroyThisTank();
  DieCheck = true;
  if (!Bodies.empty() && Bodies[0]) Bodies[0]->SetActive(false);
  if (Bodies.size() > 1 && Bodies[1]) Bodies[1]->SetActive(true);
  // The delay keeps the object there for the report below and for ReturnTOGround, so kSettleDelay
  // has to stay shorter than kRemoveDelay.
  scene().Destroy(gameObject(), kRemoveDelay);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->ReportKilled(level::EnemyKind::Tank, gameObject());
}

void TankController::DestroyThisTank() {
  for (const auto& h : EnemyParts) {
    sp::GameObject* part = h.Get();
    if (!part) continue;
    auto& body = part->AddComponent<sp::Rigidbody>();
    // The old box has to go, so that the one ReturnTOGround finds and resizes is the new one.
    if (part->name() == kHatch)
      if (auto* old = part->GetComponent<sp::BoxCollider>()) scene().Destroy(*old);
    AddFittedBox(*part);
    body.SetMass(kPieceMass);
    // Drag holds the pieces back until ReturnTOGround sets it to 0.
    body.SetDrag(kPieceDrag);
  }
  Invoke(kReturnTOGround, kSettleDelay);
}

void TankController::ReturnTOGround() {
  for (const auto& h : EnemyParts) {
    sp::GameObject* part = h.Get();
    if (!part) continue;
    auto* body = part->GetComponent<sp::Rigidbody>();
    if (body) body->SetDrag(0.0f);
    if (part->name() == kHatch) {
      if (auto* box = part->GetComponent<sp::BoxCollider>()) box->SetSize(kHatchSize);
      if (body) body->SetMass(kHatchMass);
    }
  }
}

} // namespace enemies
