#pragma once
// A fresh headless engine with a physics world, helpers that build bodies and colliders, and a
// probe component that records the contact and trigger callbacks its object hears.

#include <functional>
#include <string>
#include <vector>

#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace sptest {

// Records every callback; an optional reaction runs inside the collision callback.
class ContactProbe final : public sp::ComponentOf<ContactProbe> {
public:
  static constexpr const char* kTypeName = "PhysicsContactProbe";
  static void Reflect(sp::TypeBuilder<ContactProbe>&) {}
  void OnCollisionEnter(const sp::Collision& c) override {
    collisions.push_back(c);
    collidedWith.push_back(c.gameObject ? c.gameObject->name() : "<gone>");
    if (onCollision) onCollision(c);
  }
  void OnTriggerEnter(sp::Collider& other) override {
    triggeredBy.push_back(other.gameObject().name());
    if (onTrigger) onTrigger(other);
  }
  std::vector<sp::Collision> collisions;
  std::vector<std::string> collidedWith;
  std::vector<std::string> triggeredBy;
  std::function<void(const sp::Collision&)> onCollision;
  std::function<void(sp::Collider&)> onTrigger;
};

class PhysicsFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    world_ = static_cast<sp::PhysicsWorld*>(&engine().AddSystem(std::make_unique<sp::PhysicsWorld>()));
    Load([](sp::Scene&) {});
  }
  sp::PhysicsWorld& world() { return *world_; }

  // Run n frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Step(sp::Time::kFixedDeltaTime);
  }
  // A static box (no body).
  sp::GameObject& StaticBox(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0) {
    sp::GameObject& o = scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(pos);
    o.AddComponent<sp::BoxCollider>().SetSize(size);
    return o;
  }
  // A 10 x 1 x 10 floor whose top face is at y = 0.
  sp::GameObject& Ground(int layer = 0) { return StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, layer); }
  // A dynamic sphere.
  sp::GameObject& Ball(const std::string& name, glm::vec3 pos, float radius = 0.5f, float mass = 1.0f) {
    sp::GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(pos);
    o.AddComponent<sp::SphereCollider>().SetRadius(radius);
    o.AddComponent<sp::Rigidbody>().SetMass(mass);
    return o;
  }

  sp::PhysicsWorld* world_ = nullptr;
};

} // namespace sptest
