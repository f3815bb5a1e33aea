// Rounds in flight and the player's rockets pass through one another: a soldier's round that
// crosses a rocket at the muzzle must not set it off in the player's face. A solid thing in
// the rocket's way still does.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "support/GameFixture.hpp"

namespace {

class ProjectileLayersTest : public sptest::GameFixture {
protected:
  sp::GameObject* Template(const std::string& name) {
    for (sp::GameObject* t : engine().scene().TemplateRoots())
      if (t->name() == name) return t;
    return nullptr;
  }
  // A rocket high over the level flying along +x, and what it meets coming the other way.
  void Fire(glm::vec3 from) {
    sp::GameObject* rocket = Template("Rocket");
    ASSERT_NE(rocket, nullptr);
    const glm::quat alongX = glm::quatLookAtLH(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    sp::GameObject& copy = engine().scene().Instantiate(*rocket, from, alongX);
    copy.GetComponent<sp::Rigidbody>()->SetVelocity({20.0f, 0.0f, 0.0f});
  }
};

TEST_F(ProjectileLayersTest, ARoundInFlightDoesNotSetOffARocketButAWallDoes) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(0);
  ASSERT_EQ(Ask("frames 2"), "ok");
  const glm::vec3 sky{0.0f, 60.0f, 0.0f};
  sp::GameObject* round = Template("EnemyBullet");
  ASSERT_NE(round, nullptr);
  Fire(sky);
  const glm::quat alongMinusX = glm::quatLookAtLH(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0));
  engine().scene().Instantiate(*round, sky + glm::vec3(3.0f, 0.0f, 0.0f), alongMinusX);
  ASSERT_EQ(Ask("frames 30"), "ok");
  EXPECT_EQ(Ask("count.name \"Rocket\""), "ok 1") << "the round went through";

  sp::GameObject& wall = engine().scene().CreateObject("Wall");
  wall.transform().SetPosition(sky + glm::vec3(0.0f, 10.0f, 0.0f) + glm::vec3(4.0f, 0.0f, 0.0f));
  wall.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 0, 0}, {1.0f, 4.0f, 4.0f});
  Fire(sky + glm::vec3(0.0f, 10.0f, 0.0f));
  ASSERT_EQ(Ask("frames 30"), "ok");
  EXPECT_EQ(Ask("count.name \"Rocket\""), "ok 1") << "the one at the wall went off, the first flies on";
}

} // namespace
