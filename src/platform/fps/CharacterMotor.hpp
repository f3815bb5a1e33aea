#pragma once
// Walking for a first-person character: a kinematic capsule moved every physics step by ray
// probes against the physics world (walls stop and slide it, steps up to stepHeight are climbed,
// slopes up to slopeLimit are walked, steeper ones are walls), with gravity, jumping, running,
// crouching (a lower capsule and eye) and climbing. Every probe covers the whole move of the
// step, so nothing is walked or fallen through at any speed. A hard landing sends the damage
// message with a real number. The object's position is the bottom of the capsule.
//
// The throttle comes from the InputSystem's move axes (keys, sticks and the touch stick through
// its virtual axes) unless a game feeds its own (SetExternalThrottle, or ReadThrottle).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "core/Component.hpp"
#include "fps/Activities.hpp"
#include "fps/Hit.hpp"

namespace sp {
class CapsuleCollider;
class PhysicsWorld;
class Transform;
} // namespace sp

namespace sp::fps {

class CharacterMotor : public ComponentOf<CharacterMotor>, public ActivityParticipant {
public:
  static constexpr const char* kTypeName = "FpsCharacterMotor";
  static void Reflect(TypeBuilder<CharacterMotor>& t);

  // --- Speeds (metres per second) ---
  float walkSpeed = 4.0f;
  float runSpeed = 7.0f;
  float crouchSpeed = 2.0f;
  float climbSpeed = 2.5f;
  float jumpSpeed = 5.0f;
  float airControl = 2.0f;   // how fast the air velocity turns toward the throttle, per second
  float gravityScale = 1.0f; // times the physics world's gravity
  float maxFallSpeed = 50.0f;

  // --- Shape (metres); the motor keeps a CapsuleCollider on its object in this shape ---
  float radius = 0.4f;
  float height = 1.8f;
  float crouchHeight = 1.0f;
  float stepHeight = 0.35f;
  float slopeLimit = 45.0f; // degrees; steeper ground is a wall
  float skinWidth = 0.03f;  // the gap kept to what the capsule touches
  int layerMask = -1;       // what the capsule stands on and bumps into

  // --- Eye ---
  Handle<Transform> cameraPivot; // placed at the eye height above the feet
  float eyeHeight = 1.6f;
  float crouchEyeHeight = 0.85f;
  float eyeRate = 10.0f; // how fast the eye eases to its height, per second

  // --- Falls ---
  float fallDamageMinSpeed = 12.0f; // landing faster than this hurts
  float fallDamagePerSpeed = 5.0f;  // damage per metre per second above it
  std::string damageMessage = kDamageMessage;

  // --- Control ---
  bool controlsEnabled = true;
  bool useExternalThrottle = false;
  glm::vec2 externalThrottle{0.0f}; // x strafes right, y moves forward; -1..1

  // --- State (read) ---
  bool grounded = false;
  glm::vec3 velocity{0.0f};
  float lastLandingSpeed = 0.0f;
  float lastFallDamage = 0.0f;

  // Feed the throttle from elsewhere (a touch stick's smoothed direction) each step. It holds
  // until changed: a feeder that stops must clear it.
  void SetExternalThrottle(glm::vec2 throttle);
  // Back to the InputSystem's move axes.
  void ClearExternalThrottle();
  // Input off: the throttle reads zero (as it does while dead); gravity still acts.
  void SetControlsEnabled(bool on) { controlsEnabled = on; }
  // Switch every collider of the character on or off (a dead body stops blocking shots).
  void SetCollidersEnabled(bool on);
  // Put the character somewhere at once, at rest.
  void Teleport(glm::vec3 feet);
  // The capsule's height now (crouched or standing).
  [[nodiscard]] float CurrentHeight() const { return currentHeight_; }
  [[nodiscard]] float CurrentEyeHeight() const { return eye_; }

  // --- Hooks for the game ---
  // The throttle for this step, each axis in -1..1.
  [[nodiscard]] virtual glm::vec2 ReadThrottle();
  // Damage for landing at this speed (metres per second, downward); 0 for none.
  [[nodiscard]] virtual float FallDamage(float impactSpeed);
  // After touching down from the air.
  virtual void OnLanded(float) {}

  // --- Activities ---
  [[nodiscard]] bool AllowStart(Activity a) override;
  [[nodiscard]] bool AllowStop(Activity a) override;
  void ActivityStarted(Activity a) override;
  void ActivityStopped(Activity a) override;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

  void SetCollidersEnabledOp(bool on) { SetCollidersEnabled(on); }
  void SetControlsEnabledOp(bool on) { SetControlsEnabled(on); }
  void TeleportOp(glm::vec3 feet) { Teleport(feet); }

private:
  [[nodiscard]] Activities* Acts() const;
  [[nodiscard]] bool Active(Activity a) const;
  // Shape the capsule collider for a height.
  void ShapeCollider(float h);
  // Move along the ground plane, stopping at walls and sliding along them.
  void MoveHorizontal(PhysicsWorld& world, glm::vec3 delta);
  // How far the capsule can go along dir (unit, horizontal) up to `length`; the wall's normal.
  [[nodiscard]] float SweepHorizontal(PhysicsWorld& world, glm::vec3 dir, float length, glm::vec3& normal) const;
  // Move up or down by dy, landing on walkable ground and stopping at ceilings.
  void MoveVertical(PhysicsWorld& world, float dy);
  // Whether a ray from the feet up to this height is clear of everything but ourselves.
  [[nodiscard]] bool Headroom(PhysicsWorld& world, float h) const;
  void Land(float impactSpeed);

  float currentHeight_ = 1.8f;
  float eye_ = 1.6f;
  bool stepGrounded_ = false; // grounded before this step
};

} // namespace sp::fps
