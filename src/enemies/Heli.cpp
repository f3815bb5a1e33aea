/*
 * Runs a helicopter in two phases, switched by Fire_Check. Update flies it to Destination, starts
 * the missile cycle once on arrival and from then on only turns it toward Player_Body. The weapon
 * cycles are routines that wait, act and start themselves again, so they run beside Update until
 * Die stops them. Damage goes from TakeHit through Dg to Die, and destroyed_ lets that path take
 * effect once.
 */
#include "enemies/Heli.hpp"

#include <glm/geometric.hpp>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Tank_Bullet.hpp"
#include "enemies/VehicleParts.hpp"
#include "level/Roster.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

void Heli::Reflect(sp::TypeBuilder<Heli>& t) {
  t.Field("Player", &Heli::Player)
      .Field("Player_Body", &Heli::Player_Body)
      .Field("HeliBullet", &Heli::HeliBullet)
      .Field("HeliBulletPos", &Heli::HeliBulletPos)
      .Field("HeliMuzzle", &Heli::HeliMuzzle)
      .Field("HeliMissile", &Heli::HeliMissile)
      .Field("Destination", &Heli::Destination)
      .Field("EnemyParts", &Heli::EnemyParts)
      .Field("Fire", &Heli::Fire)
      .Field("Fire_Check", &Heli::Fire_Check)
      .Field("MG_Sound", &Heli::MG_Sound)
      .Field("C_Sound", &Heli::C_Sound)
      .Field("Direction", &Heli::Direction)
      .Op("Dg", &Heli::Dg)
      .Op("Die", &Heli::Die)
      .Op("DestroyThisHeli", &Heli::DestroyThisHeli)
      .Op("LetThem_Fire", &Heli::LetThem_Fire)
      .Op("Heli_MissileFire", &Heli::Heli_MissileFire)
      .Op("Heli_Fire", &Heli::Heli_Fire);
}

void Heli::Start() {
  Player = level::Roster::Of(&level::Roster::PlayerBody);
  Player_Body = level::Roster::Of(&level::Roster::PlayerBodyHigh);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->Enlist(level::EnemyKind::Helicopter, *this);
}

void Heli::Update() {
  const float dt = static_cast<float>(engine().time().deltaTime());
  if (!Fire_Check) {
    const sp::GameObject* hover = Destination.Get();
    // Without a hover point it neither moves, turns nor starts its weapons.
    if (!hover) return;
    const glm::vec3 target = hover->transform().position();
    if (glm::distance(transform().position(), target) > kHoverReach) {
      // The step uses the facing left by the previous frame; LookAt then corrects it for the next
      // one.
      transform().Translate(transform().forward() * (kSpeed * dt));
      transform().LookAt(target);
      return;
    }
    StartRoutine(LetThem_Fire());
    // Ends the approach for good; without it every later frame would start another missile cycle.
    Fire_Check = true;
  }
  if (const sp::GameObject* face = Player_Body.Get()) {
    const glm::vec3 to = face->transform().position() - transform().position();
    // Normalizing a zero-length vector gives no valid direction, so the turn is skipped.
    if (glm::length(to) < 1e-6f) return;
    Direction = glm::normalize(to);
    LookRotation = enemies::LookRotation(Direction);
    // Covers a fraction of the remaining angle, so the turn slows as it lines up: a 0.02 s frame
    // closes 3% of it. The clamp keeps a very long frame from overshooting.
    transform().SetRotation(glm::slerp(transform().rotation(), LookRotation, glm::clamp(kTurnRate * dt, 0.0f, 1.0f)));
  }
}

sp::Routine Heli::LetThem_Fire() {
  // Range leaves out its upper bound, hence the + 1: Range(2, 4) gives 2 or 3. The missile routine
  // waits first too, so the first launch comes 7.5 or 8.5 s after arrival.
  co_await sp::Wait{static_cast<double>(engine().random("helicopters").Range(kFirstDelayMin, kFirstDelayMax + 1))};
  StartRoutine(Heli_MissileFire());
}

sp::Routine Heli::Heli_MissileFire() {
  co_await sp::Wait{kMissilePeriod};
  if (HeliMuzzle) HeliMuzzle->SetActive(false);
  if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !C_Sound.empty())
    source->PlayOneShot(C_Sound, 1.0f);
  if (HeliMissile && HeliBulletPos) {
    sp::GameObject& missile =
        scene().Instantiate(*HeliMissile, HeliBulletPos->transform().position(), transform().rotation());
    if (auto* shell = missile.GetComponent<Tank_Bullet>(); shell && shell->Explosion) {
      ArmAgainstPlayer(*shell->Explosion);
    }
    // Spawned with the helicopter's rotation, then aimed at Player, a different point from the one
    // the helicopter faces.
    if (Player) missile.transform().LookAt(Player->transform().position());
    missile.SetName("Bomb");
  }
  StartRoutine(Heli_MissileFire());
}

sp::Routine Heli::Heli_Fire() {
  co_await sp::Wait{kGunHalfPeriod};
  if (HeliMuzzle) HeliMuzzle->SetActive(true);
  if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !MG_Sound.empty())
    source->PlayOneShot(MG_Sound, 1.0f);
  co_await sp::Wait{kGunHalfPeriod};
  if (HeliMuzzle) HeliMuzzle->SetActive(false);
  if (HeliBullet && HeliBulletPos) {
    sp::GameObject& bullet =
        scene().Instantiate(*HeliBullet, HeliBulletPos->transform().position(), transform().rotation());
    if (Player) bullet.transform().LookAt(Player->transform().position());
  }
  StartRoutine(Heli_Fire());
}

void Heli::Dg(int) {
  if (destroyed_) return;
  Die();
  if (auto* source = gameObject().GetComponent<sp::AudioSource>()) source->Stop();
}

sp::fps::HitResult Heli::TakeHit(const sp::fps::Hit& hit) {
  // A blast after death is ignored, so one helicopter never returns Killed twice.
  if (hit.kind != sp::fps::DamageKind::Blast || destroyed_) return sp::fps::HitResult::Ignored;
  Dg(sp::fps::WholePoints(hit.amount));
  return sp::fps::HitResult::Killed;
}

void Heli::Die() {
  if (destroyed_) return;
  // Set before the teardown, so a repeated call returns at the top and cannot add the pieces'
  // bodies or report the kill again.
  destroyed_ = true;
  StopAllRoutines();
  SetEnabled(false);
  DestroyThisHeli();
  scene().Destroy(gameObject(), kRemoveDelay);
  if (level::Roster* roster = level::Roster::Instance.Get())
    roster->ReportKilled(level::EnemyKind::Helicopter, gameObject());
}

void Heli::DestroyThisHeli() {
  for (const auto& h : EnemyParts) {
    sp::GameObject* part = h.Get();
    if (!part) continue;
    auto& body = part->AddComponent<sp::Rigidbody>();
    // A part named "Default" does not light the fires; one part of another name is enough to light
    // them all.
    if (part->name() != "Default")
      for (const auto& f : Fire)
        if (f) f->SetActive(true);
    // The two rotors get a body but keep its default mass and drag, and no box is fitted to them.
    if (part->name() != "rotor" && part->name() != "tail_rotor") {
      AddFittedBox(*part);
      body.SetMass(kPieceMass);
      body.SetDrag(kPieceDrag);
    }
  }
}

} // namespace enemies
