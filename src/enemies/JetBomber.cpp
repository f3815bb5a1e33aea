/*
 * Flies a fixed course set in Start and fires one missile on the way. Start finds both player
 * points, turns the jet and arms it through Stop. Update tests the range while Stop is true, and
 * moves the jet whether or not it has fired.
 */
#include "enemies/JetBomber.hpp"

#include <glm/geometric.hpp>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Tank_Bullet.hpp"
#include "enemies/VehicleParts.hpp"
#include "level/Roster.hpp"

namespace enemies {

void JetBomber::Reflect(sp::TypeBuilder<JetBomber>& t) {
  t.Field("Player", &JetBomber::Player)
      .Field("Missile", &JetBomber::Missile)
      .Field("Fire_Pos", &JetBomber::Fire_Pos)
      .Field("PlayerPos", &JetBomber::PlayerPos)
      .Field("M", &JetBomber::M)
      .Field("JetSound", &JetBomber::JetSound)
      .Field("Stop", &JetBomber::Stop);
}

void JetBomber::Start() {
  Player = level::Roster::Of(&level::Roster::PlayerBodyHigh);
  PlayerPos = level::Roster::Of(&level::Roster::Player);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->Enlist(level::EnemyKind::Jet, *this);
  Stop = true;
  // Sets the course for the whole flight: Update only moves the jet along this heading, so it
  // doesn't follow a player who moves away.
  if (Player) transform().LookAt(Player->transform().position());
  scene().Destroy(gameObject(), kLifetime);
}

void JetBomber::Update() {
  if (Stop) {
    // Without the player's point there is no range to measure: the jet never launches.
    if (const sp::GameObject* target = Player.Get();
        target && glm::distance(transform().position(), target->transform().position()) < kLaunchRange && Missile) {
      const glm::vec3 from = Fire_Pos ? Fire_Pos->transform().position() : transform().position();
      sp::GameObject& missile = scene().Instantiate(*Missile, from, glm::quat(1, 0, 0, 0));
      M = &missile;
      if (auto* shell = missile.GetComponent<Tank_Bullet>(); shell && shell->Explosion)
        ArmAgainstPlayer(*shell->Explosion, true);
      missile.SetName("Bomb");
      if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !JetSound.empty())
        source->PlayOneShot(JetSound, 1.0f);
      // Reached only once a missile was made: with no Missile template the jet stays armed and
      // tests again next frame.
      Stop = false;
    }
    // Takes effect in the launch frame, since M is filled there and Stop is false from the next
    // frame on: the missile is aimed once, not steered.
    if (M && PlayerPos) M->transform().LookAt(PlayerPos->transform().position());
  }
  transform().Translate(transform().forward() * (kSpeed * static_cast<float>(engine().time().deltaTime())));
}

} // namespace enemies
