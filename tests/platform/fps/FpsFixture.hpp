#pragma once
// A headless engine with physics and input for the first-person components, and builders for
// the pieces the tests share: a floor, static boxes, and a character with the usual set of
// components (activities, motor, inventory, weapons, damage handler).

#include <string>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/Inventory.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "input/InputSystem.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"
#include "support/EngineFixture.hpp"

namespace sptest {

class FpsFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    world_ = static_cast<sp::PhysicsWorld*>(&engine().AddSystem(std::make_unique<sp::PhysicsWorld>()));
    input_ = static_cast<sp::InputSystem*>(&engine().AddSystem(std::make_unique<sp::InputSystem>()));
    Load([](sp::Scene&) {});
  }
  sp::PhysicsWorld& world() { return *world_; }
  sp::InputSystem& input() { return *input_; }

  // Seconds of game time as whole frames of 1/60 s.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  sp::GameObject& StaticBox(const std::string& name, glm::vec3 centre, glm::vec3 size) {
    sp::GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(centre);
    o.AddComponent<sp::BoxCollider>().SetSize(size);
    return o;
  }
  // A 200 x 1 x 200 floor whose top is at y = 0.
  sp::GameObject& Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

  // A character standing at `feet`, facing +Z, with a capsule, activities, motor, inventory,
  // weapon holder and damage handler (in that order).
  sp::GameObject& Character(glm::vec3 feet = {0, 0, 0}, const std::string& name = "Player") {
    sp::GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(feet);
    o.AddComponent<sp::CapsuleCollider>();
    o.AddComponent<sp::fps::Activities>();
    o.AddComponent<sp::fps::CharacterMotor>();
    o.AddComponent<sp::fps::Inventory>();
    o.AddComponent<sp::fps::WeaponHolder>();
    o.AddComponent<sp::fps::DamageHandler>();
    return o;
  }

  sp::PhysicsWorld* world_ = nullptr;
  sp::InputSystem* input_ = nullptr;
};

} // namespace sptest
