#pragma once
// A physics body. The colliders on its object and below it (down to the next body) make up its
// shape. Dynamic bodies are moved by the simulation, which writes their pose back to the
// transform after each step; kinematic bodies follow their transform and push dynamic ones.
// Moving a dynamic body's transform by hand teleports it at the next step.

#include <glm/vec3.hpp>

#include "core/Component.hpp"

namespace sp {

class PhysicsWorld;
struct BodyEntry;

// How AddForce and its relatives apply their vector.
enum class ForceMode {
  Force,          // mass-scaled, over the next step (newtons)
  Impulse,        // mass-scaled, at once (newton-seconds)
  VelocityChange, // ignores mass, at once
  Acceleration,   // ignores mass, over the next step
};

class Rigidbody final : public ComponentOf<Rigidbody> {
public:
  static constexpr const char* kTypeName = "Rigidbody";
  static void Reflect(TypeBuilder<Rigidbody>& t);

  Rigidbody() = default;
  // A copy keeps the settings, not the motion, and is detached until it wakes.
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  // Settings. Field writes are noticed at the next step; the setters apply at once.
  float mass = 1.0f;         // kilograms; kept above a tiny minimum
  float drag = 0.0f;         // linear damping per second: v /= 1 + drag * dt each step
  float angularDrag = 0.05f; // the same for spin
  bool isKinematic = false;  // follows its transform; forces do nothing
  bool useGravity = true;

  void SetMass(float m);
  void SetDrag(float d);
  void SetAngularDrag(float d);
  void SetKinematic(bool on);
  void SetUseGravity(bool on);

  // Motion in world space (metres per second, radians per second).
  [[nodiscard]] glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 v);
  [[nodiscard]] glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 w);
  // The body's origin in world space (its object's position).
  [[nodiscard]] glm::vec3 position() const;

  // Push through the body's origin.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // Push at a world point; off-centre pushes also spin the body.
  void AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode = ForceMode::Force);
  // Spin about a world axis.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  // Push away from a blast: full strength at the centre falling linearly to nothing at the
  // radius, nothing beyond it (a radius of 0 or less pushes with full strength everywhere).
  // The direction runs from the centre, lowered by upwardsModifier, to the body's origin.
  void AddExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Resting bodies sleep until something touches or pushes them.
  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
  // Motion set before the body joined the world, handed over when it does.
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngular_{0.0f};
};

} // namespace sp
