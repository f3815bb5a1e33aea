/*
 * Adds to the soldiers' arena the points on the player that vehicles aim at, and places real
 * vehicles and explosions in it. The points are made during the load, as children of the player,
 * and entered in the roster, so LoadVehicleArena has to come before a vehicle is placed.
 */
#include "enemies/VehicleFixture.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "level/Roster.hpp"
#include "physics/CapsuleCollider.hpp"
#include "scenes/EnemyFactory.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/VehicleFactory.hpp"

namespace enemiestest {

void VehicleFixture::LoadVehicleArena() {
  LoadArena([](sp::Scene& scene) {
    sp::GameObject* player = scene.Find("Player");
    sp::GameObject& body = scene.CreateObject("PlayerBody", &player->transform());
    body.transform().SetLocalPosition({0, 0.9f, 0});
    sp::GameObject& high = scene.CreateObject("PlayerBody_High", &player->transform());
    high.transform().SetLocalPosition({0, kHighPoint, 0});
    level::Roster& roster = *scene.FindObjectOfType<level::Roster>(); // woken only after the load
    roster.PlayerBody = &body;
    roster.PlayerBodyHigh = &high;
  });
}

sp::GameObject& VehicleFixture::Vehicle(const std::string& kind, const std::string& model, glm::vec3 at,
                                        glm::vec3 combat, float yaw) {
  scenes::EnemyPlacement p;
  p.kind = kind;
  p.model = model;
  p.at = at;
  p.combat = combat;
  // Unlike for soldiers, the combat point always counts, so the default {0, 0, 0} is passed on as
  // a real place.
  p.hasCombat = true;
  p.yaw = yaw;
  sp::GameObject& holder = scene().CreateObject("Vehicles");
  sp::GameObject* v = scenes::VehicleFactory::Place(scene(), holder, p, {0, 0, 0});
  EXPECT_NE(v, nullptr) << kind;
  return *v;
}

void VehicleFixture::Blast(glm::vec3 at) {
  // The quaternion takes w first, so this one means no rotation.
  scene().Instantiate(scenes::EnemyFactory::ExplosionTemplate(scene()), at, glm::quat(1, 0, 0, 0));
}

int VehicleFixture::Named(const std::string& name) {
  int n = 0;
  // Templates are listed among the scene's objects too and would otherwise count as live ones.
  for (const auto& o : scene().Objects())
    if (o->name() == name && !o->IsDestroying() && !o->IsTemplate()) ++n;
  return n;
}

void VehicleFixture::Run(double seconds) {
  // The predicate never holds, so the full time passes; zero or negative seconds run no frame.
  RunUntil([] { return false; }, seconds);
}

} // namespace enemiestest
